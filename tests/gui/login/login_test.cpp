#include "access/Logindisk.h"
#include "console/Menuform.h"
#include "core/discovery/datagram.h"
#include "core/login_state.h"
#include "platform/qt_text.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/simulated_box.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace tessel::testing {
namespace {

constexpr const char* BoxPassword = "s3cret";
// The program fetches this page both to check the credentials and to read the shares, so counting
// its requests shows how many tries an attempt took.
const QString StatePage = "/utility_use.htm";

// For a box that answered with a page refusing the credentials. A box that gives no usable answer
// gets NoConnection instead, with another icon, so the two outcomes cannot be confused in a
// comparison.
const ShownMessage Refused{"Login failed, please check your username and password", "Login",
                           MessageIcon::Information, MessageButtons::Ok};
const ShownMessage NoConnection{"Connection fail", "Connect", MessageIcon::Error, MessageButtons::Ok};

// The login window in front of a box at an address of the test's own namespace.
class LoginWindow : public AppFixture {
  protected:
    TForm4& login() const { return form<TForm4>("Form4"); }
    QLineEdit* userEdit() const { return control<QLineEdit>("Form4", "UserEdit"); }
    QLineEdit* passEdit() const { return control<QLineEdit>("Form4", "PassEdit"); }
    QPushButton* mountButton() const { return control<QPushButton>("Form4", "MountBtn"); }
    QPushButton* managementButton() const { return control<QPushButton>("Form4", "MenBtn"); }

    void openLoginFor(const std::string& address) {
        startApp();
        Login().endpoint.address = address;
        window("Form1").hide();
        login().showAndRaise();
    }

    void typeCredentials(const QString& user, const QString& password) const {
        userEdit()->setText(user);
        passEdit()->setText(password);
    }
};

TEST_F(LoginWindow, AWrongPasswordIsRefusedAfterEightChecks) {
    SimulatedBox box("127.0.0.2", {}, BoxPassword);
    openLoginFor("127.0.0.2");
    typeCredentials("admin", "wrong");
    QTest::mouseClick(managementButton(), Qt::LeftButton);
    EXPECT_EQ(box.requestCount(StatePage), 8);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Refused});
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(window("Form2").isVisible());
    // The refused credentials stay in the login state until the next attempt.
    EXPECT_EQ(Login().user, "admin");
    EXPECT_EQ(Login().password, "wrong");
}

struct NoAnswerCase {
    const char* what;
    QStringList boxSwitches;
    int expectedFetches;
};

TEST_F(LoginWindow, NoUsableAnswerIsAConnectionFailure) {
    const NoAnswerCase cases[] = {
        // A refusal without an HTML page carries nothing to go by: it counts as no answer.
        {"401 without HTML", {"--auth-no-html"}, 8},
        {"a page without the HTML marker", {"--no-html-marker"}, 8},
    };
    openLoginFor("127.0.0.3");
    for (const NoAnswerCase& c : cases) {
        // Each round has a box of its own, so its request count starts at zero, and the box is
        // gone before the next one takes the same address.
        SimulatedBox box("127.0.0.3", c.boxSwitches, BoxPassword);
        m_messages.clear();
        // The first box sends its bare refusal only when the password is wrong. The second must be
        // given the right one, so that it sends the page that lacks the marker.
        typeCredentials("admin", c.boxSwitches.contains("--auth-no-html") ? "wrong" : BoxPassword);
        QTest::mouseClick(mountButton(), Qt::LeftButton);
        EXPECT_EQ(box.requestCount(StatePage), c.expectedFetches) << c.what;
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection}) << c.what;
        EXPECT_FALSE(window("Form5").isVisible()) << c.what;
    }
}

TEST_F(LoginWindow, NoBoxAtTheAddressGivesOneConnectionFailure) {
    // No box is started at this address, so each try fails to connect; the user must still see one
    // message and not one per try.
    openLoginFor("127.0.0.9");
    typeCredentials("admin", BoxPassword);
    QTest::mouseClick(mountButton(), Qt::LeftButton);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection});
}

TEST_F(LoginWindow, WithoutABoxSelectedNothingIsAccepted) {
    // With an empty address even the right password leads nowhere: the attempt ends as a
    // connection failure and the console stays closed.
    openLoginFor("");
    typeCredentials("admin", BoxPassword);
    QTest::mouseClick(managementButton(), Qt::LeftButton);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection});
    EXPECT_FALSE(window("Form2").isVisible());
}

TEST_F(LoginWindow, ConnectListsTheSharesInTheBoxsOrder) {
    // The names are not in alphabetical order, so a sorted list would fail the test, and the last
    // one has a space and an umlaut that must survive the way from the box's page to the combo
    // box.
    SimulatedBox box("127.0.0.4", {"--shares", "PUBLIC,Musik,Fotos M\u00fcller"}, BoxPassword);
    openLoginFor("127.0.0.4");
    typeCredentials("admin", BoxPassword);
    QTest::mouseClick(mountButton(), Qt::LeftButton);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(window("Form5").isVisible());
    QComboBox* shares = control<QComboBox>("Form5", "FolderCB");
    QStringList folders;
    for (int i = 0; i < shares->count(); ++i)
        folders << shares->itemText(i);
    EXPECT_EQ(folders, (QStringList{"PUBLIC", "Musik", "Fotos M\u00fcller"}));
    // No share is chosen in advance; the user has to pick one.
    EXPECT_EQ(shares->currentIndex(), -1);
    // One fetch for the check, one for the share list.
    EXPECT_EQ(box.requestCount(StatePage), 2);
}

TEST_F(LoginWindow, ManagementOpensTheConsoleOnItsThirdPage) {
    SimulatedBox box("127.0.0.5", {"--user", "operator"}, BoxPassword);
    openLoginFor("127.0.0.5");
    QWidget& console = window("Form2");
    typeCredentials("operator", BoxPassword);
    QTest::mouseClick(managementButton(), Qt::LeftButton);
    ASSERT_TRUE(console.isVisible());
    // What one user left typed on another page is gone when the console is opened again.
    QTabWidget* pages = ControlOf<QTabWidget>(console, "PageControl1");
    pages->setCurrentIndex(0);
    ControlOf<QLineEdit>(console, "PassEdit")->setText("left over");
    ControlOf<QLineEdit>(console, "VerifyEdit")->setText("left over");
    console.close();
    QTest::mouseClick(managementButton(), Qt::LeftButton);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(console.isVisible());
    EXPECT_EQ(pages->currentIndex(), 2);
    EXPECT_TRUE(ControlOf<QLineEdit>(console, "PassEdit")->text().isEmpty());
    EXPECT_TRUE(ControlOf<QLineEdit>(console, "VerifyEdit")->text().isEmpty());
    EXPECT_EQ(Login().user, "operator");

    // Closing the console comes back to the login window with what was typed.
    console.close();
    EXPECT_FALSE(console.isVisible());
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(userEdit()->text(), "operator");
}

TEST_F(LoginWindow, StartsWithAdminAndClosingReturnsToTheDeviceList) {
    // Each closing looks up the login window when it is called, because openLoginFor starts the
    // program again in every round.
    const std::pair<const char*, std::function<void()>> closings[] = {
        {"close box", [this] { login().close(); }},
        {"Escape", [this] { QTest::keyClick(passEdit(), Qt::Key_Escape); }},
    };
    for (const auto& [name, closeLogin] : closings) {
        SCOPED_TRACE(name);
        openLoginFor("127.0.0.6");
        EXPECT_EQ(userEdit()->text(), "admin");
        EXPECT_TRUE(passEdit()->text().isEmpty());
        EXPECT_EQ(passEdit()->echoMode(), QLineEdit::Password);
        closeLogin();
        EXPECT_FALSE(login().isVisible());
        EXPECT_TRUE(window("Form1").isVisible());
    }
}

TEST_F(LoginWindow, EnterConnectsFromThePasswordAndPressesTheFocusedButton) {
    SimulatedBox box("127.0.0.7", {}, BoxPassword);
    openLoginFor("127.0.0.7");
    typeCredentials("admin", BoxPassword);
    // Return in the password field does what the connect button does and opens Form5, not the
    // console.
    QTest::keyClick(passEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_TRUE(window("Form5").isVisible());
    EXPECT_FALSE(login().isVisible());

    window("Form5").close();
    ASSERT_TRUE(login().isVisible());
    managementButton()->setFocus();
    // Qt::Key_Enter is the key on the number pad, a different code from Qt::Key_Return above. With
    // the focus on the management button it must press that one and not connect.
    QTest::keyClick(managementButton(), Qt::Key_Enter);
    EXPECT_TRUE(window("Form2").isVisible());
}

// While a box that never answers is asked, the window shows that it waits and takes no second
// click; the focus stays on the pressed button, and a key typed into another control meanwhile
// is not delivered there.
TEST_F(LoginWindow, WaitingOnABoxShowsItAndLosesNoTyping) {
    SimulatedBox box("127.0.0.8", {"--no-answer"}, BoxPassword);
    openLoginFor("127.0.0.8");
    FetchLimits limits;
    // The box never answers, so this limit is what ends each try. It must stay above the 150 ms of
    // the timer below, or the look at the window could come after the wait.
    limits.idleTimeout = std::chrono::milliseconds(300);
    useFetchLimits(limits);
    typeCredentials("admin", BoxPassword);

    bool busyCursor = false;
    bool buttonEnabled = true;
    // Queued before the key press, since that call does not return until the attempt is over; the
    // event loop that runs during the wait fires the timer.
    QTimer::singleShot(150, [&] {
        busyCursor =
            QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        buttonEnabled = mountButton()->isEnabled();
        QTest::keyClick(userEdit(), Qt::Key_X);
        QTest::mouseClick(managementButton(), Qt::LeftButton);
    });
    mountButton()->setFocus();
    QTest::keyClick(mountButton(), Qt::Key_Return);

    EXPECT_TRUE(busyCursor);
    EXPECT_FALSE(buttonEnabled);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection})
        << "the click while waiting was dropped";
    EXPECT_TRUE(mountButton()->isEnabled());
    // No override cursor is left, so the busy cursor was taken back as often as it was set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(login().focusWidget(), mountButton());
    // Gives events held back during the wait a chance to arrive late; if the key were still
    // delivered, the field would read "adminx".
    QTest::qWait(50);
    EXPECT_EQ(userEdit()->text(), QString("admin"));
    EXPECT_FALSE(window("Form2").isVisible());
}

// While a box that never answers is asked, the pressed button says that the window logs in, so
// a greyed window does not look like a window that hangs; the button's caption is back after.
TEST_F(LoginWindow, ThePressedButtonSaysItLogsInWhileTheBoxIsSilent) {
    SimulatedBox box("127.0.0.13", {"--no-answer"}, BoxPassword);
    openLoginFor("127.0.0.13");
    FetchLimits limits;
    limits.idleTimeout = std::chrono::milliseconds(200);
    useFetchLimits(limits);
    typeCredentials("admin", BoxPassword);
    for (QPushButton* pressed : {mountButton(), managementButton()}) {
        const QString caption = pressed->text();
        SCOPED_TRACE(ToText(caption));
        m_messages.clear();
        // What the button said at each look while the window waited (its controls disabled).
        QStringList captionsWhileWaiting;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (!pressed->isEnabled())
                captionsWhileWaiting << pressed->text();
        });
        look.start();
        QTest::mouseClick(pressed, Qt::LeftButton);
        look.stop();
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection});
        ASSERT_FALSE(captionsWhileWaiting.isEmpty());
        EXPECT_EQ(captionsWhileWaiting.count("Logging in..."), captionsWhileWaiting.size())
            << ToText(captionsWhileWaiting.join(", "));
        EXPECT_EQ(pressed->text(), caption);
        EXPECT_TRUE(pressed->isEnabled());
    }
}

// The user gives up on a box that never answers: keys typed meanwhile go where the focus was, the
// controls look inactive while the window waits, and Escape or the close box ends the wait at
// once, without a message and without a further request.
TEST_F(LoginWindow, TheUserCancelsTheWaitOnABoxThatNeverAnswers) {
    const struct {
        const char* how;
        std::function<void(TForm4&)> cancel;
    } cases[] = {
        {"Escape", [](TForm4& window) { QTest::keyClick(window.windowHandle(), Qt::Key_Escape); }},
        {"close box", [](TForm4& window) { window.close(); }},
    };
    openLoginFor("127.0.0.12");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SimulatedBox box("127.0.0.12", {"--no-answer"}, BoxPassword);
        m_messages.clear();
        typeCredentials("admin", BoxPassword);
        const QList<QWidget*> inputs{userEdit(), passEdit(), mountButton(), managementButton()};
        const QList<QWidget*> captions{control<QWidget>("Form4", "Label1"),
                                       control<QWidget>("Form4", "Password")};
        QList<QWidget*> enabledWhileWaiting;
        bool captionsEnabled = false;
        // No real count is -1, so the comparison at the end fails if the cancel step never ran.
        int requestsAtCancel = -1;
        bool waitEnded = false;
        // The steps of a round: the click at once, a look at the controls and two typed keys at
        // 200 ms, the cancel at 400 ms, and at 2400 ms the check that the wait is over.
        QTimer::singleShot(200, [&] {
            for (QWidget* input : inputs)
                if (input->isEnabled())
                    enabledWhileWaiting << input;
            captionsEnabled =
                std::all_of(captions.begin(), captions.end(), [](QWidget* w) { return w->isEnabled(); });
            for (int typed = 0; typed < 2; ++typed)
                QTest::keyClick(login().windowHandle(), Qt::Key_Z);
        });
        // Starts as true, so the test also fails when the timer that should clear it never fires.
        bool waitingTwoSecondsAfterTheCancel = true;
        QTimer::singleShot(400, [&] {
            requestsAtCancel = box.requestCount(StatePage);
            c.cancel(login());
            QTimer::singleShot(2000, [&] { waitingTwoSecondsAfterTheCancel = !waitEnded; });
        });
        // The click blocks until the wait ends. Run from a timer, it lets the test go on to
        // QTRY_VERIFY, and waitEnded turns true only when the click has returned.
        QTimer::singleShot(0, [&] {
            managementButton()->setFocus();
            QTest::mouseClick(managementButton(), Qt::LeftButton);
            waitEnded = true;
        });
        QTRY_VERIFY(waitEnded);
        EXPECT_TRUE(enabledWhileWaiting.isEmpty());
        EXPECT_TRUE(captionsEnabled) << "captions are not input controls";
        for (QWidget* input : inputs)
            EXPECT_TRUE(input->isEnabled()) << ToText(input->objectName());
        EXPECT_EQ(login().focusWidget(), managementButton());
        // Long enough for the two-second mark and for any further try to reach the box's log.
        QTest::qWait(2500);
        EXPECT_FALSE(waitingTwoSecondsAfterTheCancel);
        // The two typed keys went to the focused button; had they reached the user field, it would
        // read "adminzz".
        EXPECT_EQ(userEdit()->text(), QString("admin"));
        EXPECT_TRUE(m_messages.shown().empty());
        EXPECT_TRUE(login().isVisible());
        EXPECT_FALSE(window("Form2").isVisible());
        EXPECT_EQ(box.requestCount(StatePage), requestsAtCancel) << "no further try after the cancel";
    }
}

// A password belongs to the box it was typed for: chosen in the device list after a refusal at
// one box, another box gets an empty password field, and what it is sent is not the first
// box's password. The user name stays, and the same box chosen again keeps what was typed.
TEST_F(LoginWindow, APasswordTypedForOneBoxIsNotOfferedToTheNext) {
    // The password typed at box A is box B's own, so a password carried over would open box B.
    constexpr const char* PasswordOfB = "bravo-pass";
    SimulatedBox boxA("127.0.0.21", {"--user", "operator"}, "alpha-pass");
    SimulatedBox boxB("127.0.0.22", {"--user", "operator"}, PasswordOfB);
    m_adapters = {{.address = "127.0.0.1", .mask = "255.0.0.0"}};
    startApp();
    for (const char* address : {"127.0.0.21", "127.0.0.22"})
        m_socket->deliver(EncodeDiscoveryReply({"NAS", "WORKGROUP", "1.2.0"}), address);
    QTableWidget* list = control<QTableWidget>("Form1", "HDListView");
    const auto chooseRow = [list](int row) {
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const auto backToTheList = [this] {
        QTest::keyClick(passEdit(), Qt::Key_Escape);
        ASSERT_TRUE(window("Form1").isVisible());
    };

    chooseRow(0);
    ASSERT_TRUE(login().isVisible());
    userEdit()->setText("operator");
    QTest::keyClicks(passEdit(), PasswordOfB);
    QTest::mouseClick(managementButton(), Qt::LeftButton);
    ASSERT_EQ(m_messages.shown(), std::vector<ShownMessage>{Refused});
    backToTheList();

    chooseRow(1);
    ASSERT_TRUE(login().isVisible());
    EXPECT_TRUE(passEdit()->text().isEmpty());
    EXPECT_EQ(userEdit()->text(), "operator");
    QTest::mouseClick(managementButton(), Qt::LeftButton);
    EXPECT_FALSE(window("Form2").isVisible());
    const std::vector<QJsonObject> requests = boxB.requests();
    ASSERT_FALSE(requests.empty());
    for (const QJsonObject& request : requests) {
        EXPECT_EQ(ToText(request["auth_user"].toString()), "operator");
        EXPECT_EQ(ToText(request["auth"].toString()), "wrong") << "box B was not sent its own password";
    }

    QTest::keyClicks(passEdit(), "typed for B");
    backToTheList();
    chooseRow(1);
    EXPECT_EQ(ToText(passEdit()->text()), "typed for B");
}

// A box that streams without end is cut off at the size limit, one that drips its answer at the
// deadline: neither gives a page, so both are no answer.
TEST_F(LoginWindow, ABoxThatNeverEndsItsAnswerCannotHoldTheWindow) {
    const struct {
        const char* hang;
        std::vector<ShownMessage> messages;
        bool connectDiskShown;
    } cases[] = {{"--endless", {NoConnection}, false}, {"--drip", {NoConnection}, false}};
    openLoginFor("127.0.0.10");
    FetchLimits limits;
    // A box that drips keeps sending, so a limit on silence would not stop it. Only the limit on
    // the whole time does, and it is shortened here to keep the test quick.
    limits.deadline = std::chrono::milliseconds(1500);
    useFetchLimits(limits);
    for (const auto& [hang, messages, connectDiskShown] : cases) {
        SimulatedBox box("127.0.0.10", {hang}, BoxPassword);
        m_messages.clear();
        typeCredentials("admin", BoxPassword);
        QTest::mouseClick(mountButton(), Qt::LeftButton);
        EXPECT_EQ(m_messages.shown(), messages) << hang;
        EXPECT_EQ(window("Form5").isVisible(), connectDiskShown) << hang;
        // Puts the windows back for the next round even if this one wrongly opened Form5.
        window("Form5").hide();
        login().showAndRaise();
    }
}

} // namespace
} // namespace tessel::testing

#include "access/Logindisk.h"
#include "console/Menuform.h"
#include "core/discovery/request_schedule.h"
#include "core/login_state.h"
#include "discovery/Mainform.h"
#include "discovery/find_box_dialog.h"
#include "platform/qt_text.h"
#include "tests/support/gui_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace tessel::testing {
namespace {

// The three texts are in the order of table columns 1 to 3; column 0 is the sender's address,
// which comes from the second argument of deliver and not from the datagram.
std::string Reply(const std::string& disk, const std::string& group, const std::string& firmware) {
    return EncodeDiscoveryReply({disk, group, firmware});
}

class DeviceListWindow : public AppFixture {
  protected:
    TForm1& list() const { return form<TForm1>("Form1"); }
    QTableWidget* listView() const { return control<QTableWidget>("Form1", "HDListView"); }
    QPushButton* scanButton() const { return control<QPushButton>("Form1", "ScanBtn"); }
    QProgressBar* progress() const { return control<QProgressBar>("Form1", "ProgressBar1"); }
    QTimer* progressTimer() const { return control<QTimer>("Form1", "Timer1"); }

    // Copies the whole table as text, so one comparison checks the order, the number and the
    // content of the rows. Every cell must hold an item, since item() returns null for an empty
    // cell and the result is used unchecked.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < listView()->rowCount(); ++row) {
            std::vector<std::string> texts;
            texts.reserve(size_t(listView()->columnCount()));
            for (int column = 0; column < listView()->columnCount(); ++column)
                texts.push_back(listView()->item(row, column)->text().toStdString());
            rows.push_back(texts);
        }
        return rows;
    }

    // visualRect gives viewport coordinates, so the click has to go to the viewport and not to the
    // table itself. The row must exist and be scrolled into view, or the centre of its cell is no
    // place to click.
    void clickRow(int row) const {
        QTableWidget* view = listView();
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(DeviceListWindow, StartsAloneWithTranslatedCaptions) {
    // Written before startApp so that the captions are there when the windows are built. The
    // title's value ends in a space, which has to survive reading: "Tessel-Suche " and "1.7.2"
    // give "Tessel-Suche 1.7.2".
    writeLanguageFile(
        "Scan Tessel - Version =Tessel-Suche \r\nIP Address=IP-Adresse\r\nDisk Name=Festplatte\r\n"
        "Group Name=Gruppe\r\nFirmware Version=Firmware\r\nSearch for Remote Devices=Suchen\r\n");
    startApp();
    EXPECT_EQ(list().windowTitle(), "Tessel-Suche 1.7.2");
    QStringList headers;
    for (int column = 0; column < 4; ++column)
        headers << listView()->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headers, (QStringList{"IP-Adresse", "Festplatte", "Gruppe", "Firmware"}));
    EXPECT_EQ(scanButton()->text(), "Suchen");
    EXPECT_EQ(listView()->columnWidth(0), 108);
    EXPECT_EQ(listView()->columnWidth(3), 120);
    EXPECT_FALSE(progressTimer()->isActive());

    // Every other window exists, hidden, with its caption translated as well.
    const QWidgetList visible = [] {
        QWidgetList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown << window;
        return shown;
    }();
    EXPECT_EQ(visible, QWidgetList{&list()});
    // The language file above has no entry for this caption, so the English text is what is
    // expected here.
    EXPECT_EQ(window("Form4").windowTitle(), "Remote Device Login");
}

TEST_F(DeviceListWindow, SearchBroadcastsAndListsAnswersInArrivalOrder) {
    startApp();
    QTest::mouseClick(scanButton(), Qt::LeftButton);
    ASSERT_EQ(m_socket->broadcasts().size(), 1u);
    EXPECT_EQ(m_socket->broadcasts()[0].toStdString(), DiscoveryRequest());

    m_socket->deliver(DiscoveryRequest(), "192.168.1.20");
    m_socket->deliver(Reply("NAS-B", "HOME", "1.2.1"), "192.168.1.31");
    m_socket->deliver(Reply("NAS-A", "WORKGROUP", "1.2.0"), "192.168.1.30");
    m_socket->deliver(Reply("OTHER", "OTHER", "9.9"), "192.168.1.31");
    // Names of 16 characters and a firmware text of 30 must come through uncut.
    m_socket->deliver(Reply(std::string(16, 'D'), std::string(16, 'G'), std::string(30, 'F')),
                      "192.168.1.32");
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"192.168.1.31", "NAS-B", "HOME", "1.2.1"},
                                                             {"192.168.1.30", "NAS-A", "WORKGROUP", "1.2.0"},
                                                             {"192.168.1.32", std::string(16, 'D'),
                                                              std::string(16, 'G'), std::string(30, 'F')}}));
}

TEST_F(DeviceListWindow, ProgressBarFillsInThirteenTicksAndANewSearchRestartsIt) {
    startApp();
    list().ScanBtnClick();
    EXPECT_TRUE(progressTimer()->isActive());
    EXPECT_EQ(progress()->value(), 0);
    for (int tick = 1; tick <= 12; ++tick) {
        // The handler is called directly, so the test needs no real time. Nothing here waits in
        // the event loop, so the running timer adds no ticks of its own.
        list().Timer1Timer();
        EXPECT_EQ(progress()->value(), tick * 10);
        EXPECT_TRUE(progressTimer()->isActive()) << "tick " << tick;
    }
    // The thirteenth tick brings the bar to 13 * 10 = 130 and stops the timer in the same call;
    // after the twelfth, at 120, it still ran.
    list().Timer1Timer();
    EXPECT_EQ(progress()->value(), 130);
    EXPECT_FALSE(progressTimer()->isActive());

    // Late answers are still listed; a new search empties the list and restarts the bar.
    m_socket->deliver(Reply("LATE", "HOME", "1.0"), "192.168.1.40");
    EXPECT_EQ(listView()->rowCount(), 1);
    list().ScanBtnClick();
    EXPECT_EQ(listView()->rowCount(), 0);
    EXPECT_EQ(progress()->value(), 0);
    EXPECT_TRUE(progressTimer()->isActive());
    EXPECT_EQ(m_socket->broadcasts().size(), 2u);
    m_socket->deliver(Reply("LATE", "HOME", "1.0"), "192.168.1.40");
    EXPECT_EQ(listView()->rowCount(), 1) << "the address is listed again after a new search";
}

// One lost datagram must not hide a box: the request goes out again within the search, and a box
// that answers every request stays one row. A new search ends the repeats of the one before.
TEST_F(DeviceListWindow, SearchRepeatsItsRequestAndListsEachBoxOnce) {
    startApp();
    list().ScanBtnClick();
    list().ScanBtnClick();
    for (int answer = 0; answer < 3; ++answer)
        m_socket->deliver(Reply("NAS-A", "HOME", "1.2.0"), "192.168.1.30");
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_socket->broadcasts().size() == 2u + RequestSends - 1; }));
    // Past the last repeat of the schedule: nothing more goes out.
    QTest::qWait(int(RequestSendTimes(std::chrono::seconds(13)).back().count()) + 500);
    EXPECT_EQ(m_socket->broadcasts().size(), 2u + RequestSends - 1);
    for (const QByteArray& sent : m_socket->broadcasts())
        EXPECT_EQ(sent.toStdString(), DiscoveryRequest());
    for (int answer = 0; answer < 3; ++answer)
        m_socket->deliver(Reply("NAS-B", "HOME", "1.2.0"), "192.168.1.31");
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"192.168.1.30", "NAS-A", "HOME", "1.2.0"},
                                                             {"192.168.1.31", "NAS-B", "HOME", "1.2.0"}}));
    // A box in another subnet is warned about once, for the click, however often it answered.
    m_adapters = {{.address = "10.0.0.20", .mask = "255.255.255.0"}};
    clickRow(1);
    EXPECT_EQ(m_messages.shown(),
              (std::vector<ShownMessage>{{"Subnet differ, Connection fail", "Search for Remote Devices",
                                          MessageIcon::Information, MessageButtons::Ok}}));
}

TEST_F(DeviceListWindow, ClickOnARowOpensTheLoginForThatBox) {
    startApp();
    m_socket->deliver(Reply("NAS-A", "WORKGROUP", "1.2.0"), "192.168.1.30");
    m_socket->deliver(Reply("NAS-B", "WORKGROUP", "1.2.0"), "192.168.1.31");
    clickRow(1);
    EXPECT_EQ(Login().CurrentDeviceAddress, "192.168.1.31");
    EXPECT_FALSE(list().isVisible());
    TForm4& login = form<TForm4>("Form4");
    EXPECT_TRUE(login.isVisible());
    // focusWidget() reports a widget only while a window of the program is active, so the focus
    // can be checked only after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&login));
    EXPECT_EQ(QApplication::focusWidget(), ControlOf<QLineEdit>(login, "PassEdit"));
    EXPECT_TRUE(m_messages.shown().empty()) << "same subnet: no warning";
}

TEST_F(DeviceListWindow, OnlyTheLeftButtonOrEnterOpensTheLogin) {
    startApp();
    m_socket->deliver(Reply("NAS-A", "WORKGROUP", "1.2.0"), "192.168.1.30");
    QTableWidget* view = listView();
    const QPoint cell = view->visualRect(view->model()->index(0, 1)).center();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(view->viewport(), button, {}, cell);
        EXPECT_TRUE(list().isVisible()) << button;
        EXPECT_FALSE(window("Form4").isVisible()) << button;
    }
    // Still empty, so the other buttons did not even select a box behind the visible list.
    EXPECT_EQ(Login().CurrentDeviceAddress, "");

    view->setFocus();
    // The key opens the login for the current row, so a row has to be selected before Return is
    // sent.
    view->selectRow(0);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(Login().CurrentDeviceAddress, "192.168.1.30");
    EXPECT_TRUE(window("Form4").isVisible());
    EXPECT_FALSE(list().isVisible());
}

// The list works from the keyboard alone: the search button has the focus at start, Tab goes
// between the list (one stop, its row chosen with the arrow keys) and the button, and Enter on a
// row opens it as a click does.
TEST_F(DeviceListWindow, TheKeyboardSearchesChoosesARowAndOpensIt) {
    startApp();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list()));
    EXPECT_EQ(QApplication::focusWidget(), scanButton());
    EXPECT_TRUE(list().testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus is drawn from the start";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(m_socket->broadcasts().size(), 2u);
    for (const char* address : {"192.168.1.30", "192.168.1.31", "192.168.1.32"})
        m_socket->deliver(Reply("NAS", "WORKGROUP", "1.2.0"), address);

    const struct {
        Qt::KeyboardModifiers modifiers;
        QWidget* focused;
    } tabs[] = {{Qt::NoModifier, listView()},
                {Qt::NoModifier, scanButton()},
                {Qt::NoModifier, listView()},
                {Qt::ShiftModifier, scanButton()},
                {Qt::ShiftModifier, listView()}};
    for (const auto& [modifiers, focused] : tabs) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        EXPECT_EQ(QApplication::focusWidget(), focused) << ToText(focused->objectName());
    }
    EXPECT_EQ(listView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(listView()->currentRow(), 0) << "the list, reached by Tab, has a row chosen";

    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
        QTest::keyClick(listView(), key);
    QTest::keyClick(listView(), Qt::Key_Return);
    EXPECT_EQ(Login().CurrentDeviceAddress, "192.168.1.31");
    EXPECT_TRUE(window("Form4").isVisible());
    EXPECT_FALSE(list().isVisible());
}

// The search button ends where the list ends, and an address of fifteen characters fits its column.
TEST_F(DeviceListWindow, ControlsStayInsideTheListsEdgesAndAddressesFit) {
    startApp();
    EXPECT_LE(scanButton()->geometry().right(), listView()->geometry().right());
    m_socket->deliver(Reply("NAS-A", "WORKGROUP", "1.2.0"), "255.255.255.255");
    QTableWidgetItem* address = listView()->item(0, 0);
    ASSERT_NE(address, nullptr);
    const int textWidth = listView()->fontMetrics().horizontalAdvance(address->text());
    // The text needs room for itself, the focus margin on both sides and 4 spare pixels. The
    // address is the widest case by length, four groups of three digits and three dots.
    EXPECT_LT(textWidth + 2 * listView()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 4,
              listView()->columnWidth(0));
}

TEST_F(DeviceListWindow, ClickOnEmptySpaceDoesNothing) {
    startApp();
    m_socket->deliver(Reply("NAS-A", "WORKGROUP", "1.2.0"), "192.168.1.30");
    QTableWidget* view = listView();
    // The point is in viewport coordinates and lies below the single row. With more rows in the
    // table it could land on one, and the test would no longer click empty space.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(200, 180));
    EXPECT_TRUE(list().isVisible());
    EXPECT_FALSE(window("Form4").isVisible());
    EXPECT_EQ(Login().CurrentDeviceAddress, "");
}

struct SubnetWarningCase {
    const char* address;
    std::vector<NetworkAdapter> adapters;
    bool warned;
};

TEST_F(DeviceListWindow, WarnsAboutABoxInAnotherSubnetAndOpensTheLoginAnyway) {
    const SubnetWarningCase cases[] = {
        {"192.168.2.30", {{.address = "192.168.1.20", .mask = "255.255.255.0"}}, true},
        {"192.168.1.30", {{.address = "192.168.1.20", .mask = "255.255.255.0"}}, false},
        // A box on the second adapter's LAN is on the PC's own LAN too.
        {"10.1.2.3",
         {{.address = "192.168.1.20", .mask = "255.255.255.0"},
          {.address = "10.1.2.9", .mask = "255.255.0.0"}},
         false},
        {"10.1.2.3", {}, false},
    };
    startApp();
    for (const SubnetWarningCase& c : cases) {
        m_adapters = c.adapters;
        m_messages.clear();
        // The new search empties the table, so the answer delivered below is row 0 in every round.
        // The click of the round before hid the list, which must be visible again to be clicked.
        list().ScanBtnClick();
        list().showAndRaise();
        m_socket->deliver(Reply("NAS", "WORKGROUP", "1.0"), c.address);
        clickRow(0);
        EXPECT_TRUE(window("Form4").isVisible()) << c.address;
        const std::vector<ShownMessage> expected =
            c.warned
                ? std::vector<ShownMessage>{{"Subnet differ, Connection fail", "Search for Remote Devices",
                                             MessageIcon::Information, MessageButtons::Ok}}
                : std::vector<ShownMessage>{};
        EXPECT_EQ(m_messages.shown(), expected) << c.address;
        // Hidden so that the next round's check shows that its own click opened the window.
        window("Form4").hide();
    }
}

TEST_F(DeviceListWindow, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
    startApp();
    m_socket->deliver(Reply("NAS", "WORKGROUP", "1.0"), "not.an.address");
    clickRow(0);
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].icon, MessageIcon::Error);
    // Only a part of the text is compared, so the words around it may change; the count above
    // still demands exactly one message for one error.
    EXPECT_NE(m_messages.shown()[0].text.find("not a valid integer"), std::string::npos);
    // The window still works.
    list().showAndRaise();
    list().ScanBtnClick();
    EXPECT_EQ(listView()->rowCount(), 0);
}

TEST_F(DeviceListWindow, ClosingTheListEndsTheProgramEvenWithTheConsoleOpen) {
    startApp();
    // With the console still visible, Qt's rule of quitting after the last window closes would not
    // end the program, so the recorded status has to come from closing the list itself.
    form<TForm2>("Form2").showAndRaise();
    list().close();
    EXPECT_EQ(m_exitStatuses, std::vector<int>{0});
}

// The dialog that finds a box by its address, opened as a user does: Ctrl+F in the list.
class FindByAddress : public DeviceListWindow {
  protected:
    FindBoxDialog& dialog() const { return form<FindBoxDialog>("FindBoxDialog"); }
    QComboBox* addressCombo() const { return control<QComboBox>("FindBoxDialog", "AddressCombo"); }

    void openDialog() {
        // The shortcut belongs to the device list's window, so the keys go to it once Qt has taken
        // its activation (on Windows, isActiveWindow() is true as soon as the system made it the
        // foreground window, before Qt has heard of it).
        list().activateWindow();
        (void)QTest::qWaitFor([this] { return QApplication::activeWindow() == &list(); }, 1000);
        QTest::keyClick(listView(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(dialog().isVisible());
    }
    void findTyped(const QString& address) {
        openDialog();
        addressCombo()->setEditText(address);
        QTest::keyClick(addressCombo(), Qt::Key_Return);
    }
    std::vector<std::string> sentTo() const {
        std::vector<std::string> addresses;
        for (const auto& [datagram, address] : m_socket->sent()) {
            EXPECT_EQ(datagram.toStdString(), DiscoveryRequest());
            addresses.push_back(address.toStdString());
        }
        return addresses;
    }
};

TEST_F(FindByAddress, AnAnsweringBoxIsListedAndOfferedNextTime) {
    startApp();
    findTyped(" 10.77.3.41 ");
    EXPECT_EQ(sentTo(), std::vector<std::string>{"10.77.3.41"});
    EXPECT_TRUE(m_socket->broadcasts().empty()) << "a search by address broadcasts nothing";
    EXPECT_TRUE(dialog().isVisible()) << "the dialog stays while it waits for the answer";

    m_socket->deliver(Reply("NAS-FAR", "BRANCH", "1.2.0"), "10.77.3.41");
    EXPECT_FALSE(dialog().isVisible()) << "the answer closes the dialog";
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"10.77.3.41", "NAS-FAR", "BRANCH", "1.2.0"}}));
    QTest::qWait(2500);
    EXPECT_TRUE(m_messages.shown().empty()) << "the box answered: no message";

    findTyped("10.77.3.42");
    m_socket->deliver(Reply("NAS-NEAR", "BRANCH", "1.2.0"), "10.77.3.42");
    // The list offers the answered addresses, the latest first, the next time it opens.
    openDialog();
    ASSERT_EQ(addressCombo()->count(), 2);
    EXPECT_EQ(addressCombo()->itemText(0), "10.77.3.42");
    EXPECT_EQ(addressCombo()->itemText(1), "10.77.3.41");
    EXPECT_EQ(addressCombo()->currentText(), "10.77.3.42");
    QTest::keyClick(addressCombo(), Qt::Key_Escape);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(m_socket->sent().size(), 2u) << "Escape sends nothing";
}

// While no box answers, the dialog shows that it searches and for which address; the answer that
// nothing came names the address, in the words of the language file, and the dialog stays for
// the address to be mended.
TEST_F(FindByAddress, TheRequestIsRepeatedUntilTheBoxAnswers) {
    startApp();
    findTyped("10.77.3.43");
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_socket->sent().size() == 2u; }));
    m_socket->deliver(Reply("NAS-LATE", "BRANCH", "1.2.0"), "10.77.3.43");
    m_socket->deliver(Reply("NAS-LATE", "BRANCH", "1.2.0"), "10.77.3.43");
    QTest::qWait(int(RequestSendTimes(std::chrono::seconds(2)).back().count()) + 500);
    EXPECT_EQ(sentTo(), (std::vector<std::string>{"10.77.3.43", "10.77.3.43"})) << "none after the answer";
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"10.77.3.43", "NAS-LATE", "BRANCH", "1.2.0"}}));
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(FindByAddress, SilenceIsShownWhileItLastsAndToldWithTheAddress) {
    writeLanguageFile("No device answered at this address.=Keine Antwort.\r\nSearching...=Suche...\r\n"
                      "Find=Finden\r\n");
    startApp();
    findTyped("10.77.3.50");
    QPushButton* findButton = control<QPushButton>("FindBoxDialog", "FindBtn");
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(findButton->text(), "Suche...");
    EXPECT_FALSE(findButton->isEnabled());
    EXPECT_FALSE(addressCombo()->isEnabled());
    EXPECT_EQ(addressCombo()->currentText(), "10.77.3.50");

    QTRY_VERIFY_WITH_TIMEOUT(!m_messages.shown().empty(), 5000);
    EXPECT_EQ(sentTo().size(), size_t(RequestSends)) << "the request is repeated while no answer comes";
    const ShownMessage told{"Keine Antwort.\n10.77.3.50", "Find a Device by Address",
                            MessageIcon::Information, MessageButtons::Ok};
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{told});
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_EQ(findButton->text(), "Finden");
    EXPECT_TRUE(findButton->isEnabled());
    EXPECT_TRUE(addressCombo()->isEnabled());
    EXPECT_EQ(addressCombo()->currentText(), "10.77.3.50");
}

TEST_F(FindByAddress, BadAddressesAndCancelledSearchesAreNotRemembered) {
    startApp();
    findTyped("10.77.3");
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text, "Please enter an IPv4 address such as 192.168.1.20.");
    EXPECT_TRUE(dialog().isVisible()) << "the dialog stays for the address to be mended";
    EXPECT_TRUE(m_socket->sent().empty());

    // The user stops waiting: the dialog closes, and the end of the wait tells nothing.
    m_messages.clear();
    addressCombo()->setEditText("10.77.3.50");
    QTest::keyClick(addressCombo(), Qt::Key_Return);
    ASSERT_EQ(m_socket->sent().size(), 1u);
    QPushButton* cancelButton = control<QPushButton>("FindBoxDialog", "CancelBtn");
    ASSERT_EQ(dialog().focusWidget(), cancelButton) << "the one control that still works";
    QTest::keyClick(cancelButton, Qt::Key_Escape);
    EXPECT_FALSE(dialog().isVisible());
    QTest::qWait(2500);
    EXPECT_TRUE(m_messages.shown().empty());

    findTyped("10.77.3.51");
    // An answer that is not a box's is no box: nothing listed, nothing remembered.
    m_socket->deliver(DiscoveryRequest(), "10.77.3.51");
    QTest::mouseClick(control<QPushButton>("FindBoxDialog", "CancelBtn"), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    openDialog();
    EXPECT_EQ(addressCombo()->count(), 0);
}

} // namespace
} // namespace tessel::testing

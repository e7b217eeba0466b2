#include "access/Logindisk.h"
#include "access/Mountform.h"
#include "app/login_state.h"
#include "console/Menuform.h"
#include "discovery/Mainform.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/simulated_box.h"

#include <QTest>

namespace tessel::testing {
namespace {

constexpr const char* BoxPassword = "s3cret";
const QString StatePage = "/utility_use.htm";

const ShownMessage Refused{"Login failed, please check your username and password", "Login",
                           MessageIcon::Information, MessageButtons::Ok};
const ShownMessage NoConnection{"Connection fail", "Connect", MessageIcon::Error, MessageButtons::Ok};

// The login window in front of a box at an address of the test's own namespace.
class LoginWindow : public AppFixture {
  protected:
    TForm4& login() const { return *forms().Form4; }

    void openLoginFor(const std::string& address) {
        startApp();
        Login().CurrentDeviceAddress = address;
        forms().Form1->hide();
        login().showAndRaise();
    }

    void typeCredentials(const QString& user, const QString& password) const {
        login().UserEdit->setText(user);
        login().PassEdit->setText(password);
    }
};

TEST_F(LoginWindow, AWrongPasswordIsRefusedAfterEightChecks) {
    SimulatedBox box("127.0.0.2", {}, BoxPassword);
    openLoginFor("127.0.0.2");
    typeCredentials("admin", "wrong");
    QTest::mouseClick(login().MenBtn, Qt::LeftButton);
    EXPECT_EQ(box.requestCount(StatePage), 8);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{Refused});
    EXPECT_TRUE(login().isVisible());
    EXPECT_FALSE(forms().Form2->isVisible());
    // The refused credentials stay in the login state until the next attempt.
    EXPECT_EQ(Login().LoginUserName, "admin");
    EXPECT_EQ(Login().LoginPassword, "wrong");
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
        SimulatedBox box("127.0.0.3", c.boxSwitches, BoxPassword);
        m_messages.clear();
        typeCredentials("admin", c.boxSwitches.contains("--auth-no-html") ? "wrong" : BoxPassword);
        QTest::mouseClick(login().MountBtn, Qt::LeftButton);
        EXPECT_EQ(box.requestCount(StatePage), c.expectedFetches) << c.what;
        EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection}) << c.what;
        EXPECT_FALSE(forms().Form5->isVisible()) << c.what;
    }
}

TEST_F(LoginWindow, NoBoxAtTheAddressGivesOneConnectionFailure) {
    openLoginFor("127.0.0.9");
    typeCredentials("admin", BoxPassword);
    QTest::mouseClick(login().MountBtn, Qt::LeftButton);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection});
}

TEST_F(LoginWindow, WithoutABoxSelectedNothingIsAccepted) {
    openLoginFor("");
    typeCredentials("admin", BoxPassword);
    QTest::mouseClick(login().MenBtn, Qt::LeftButton);
    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{NoConnection});
    EXPECT_FALSE(forms().Form2->isVisible());
}

TEST_F(LoginWindow, ConnectListsTheSharesInTheBoxsOrder) {
    SimulatedBox box("127.0.0.4", {"--shares", "PUBLIC,Musik,Fotos M\u00fcller"}, BoxPassword);
    openLoginFor("127.0.0.4");
    typeCredentials("admin", BoxPassword);
    QTest::mouseClick(login().MountBtn, Qt::LeftButton);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_FALSE(login().isVisible());
    TForm5& mount = *forms().Form5;
    EXPECT_TRUE(mount.isVisible());
    QStringList folders;
    for (int i = 0; i < mount.FolderCB->count(); ++i)
        folders << mount.FolderCB->itemText(i);
    EXPECT_EQ(folders, (QStringList{"PUBLIC", "Musik", "Fotos M\u00fcller"}));
    EXPECT_EQ(mount.FolderCB->currentIndex(), -1);
    // One fetch for the check, one for the share list.
    EXPECT_EQ(box.requestCount(StatePage), 2);
}

TEST_F(LoginWindow, ManagementOpensTheConsoleOnItsThirdPage) {
    SimulatedBox box("127.0.0.5", {"--user", "operator"}, BoxPassword);
    openLoginFor("127.0.0.5");
    TForm2& console = *forms().Form2;
    console.PageControl1->setCurrentIndex(0);
    console.PassEdit->setText("left over");
    console.VerifyEdit->setText("left over");
    typeCredentials("operator", BoxPassword);
    QTest::mouseClick(login().MenBtn, Qt::LeftButton);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(console.isVisible());
    EXPECT_EQ(console.PageControl1->currentIndex(), 2);
    EXPECT_TRUE(console.PassEdit->text().isEmpty());
    EXPECT_TRUE(console.VerifyEdit->text().isEmpty());
    EXPECT_EQ(Login().LoginUserName, "operator");

    // Closing the console comes back to the login window with what was typed.
    console.close();
    EXPECT_FALSE(console.isVisible());
    EXPECT_TRUE(login().isVisible());
    EXPECT_EQ(login().UserEdit->text(), "operator");
}

TEST_F(LoginWindow, StartsWithAdminAndClosingReturnsToTheDeviceList) {
    openLoginFor("127.0.0.6");
    EXPECT_EQ(login().UserEdit->text(), "admin");
    EXPECT_TRUE(login().PassEdit->text().isEmpty());
    EXPECT_EQ(login().PassEdit->echoMode(), QLineEdit::Password);
    login().close();
    EXPECT_FALSE(login().isVisible());
    EXPECT_TRUE(forms().Form1->isVisible());
}

} // namespace
} // namespace tessel::testing

// The drive mapping window on real SMB shares: the login window reads the box's folders from its
// simulator, "Set" mounts them through GVfs from Samba in the box's namespace, and the files are
// read back through the drive links. A share made on the console's File Server page is served by
// Samba at once, with the password set there.

#include "access/Logindisk.h"
#include "access/Mountform.h"
#include "console/console_tab_bar.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "platform/gio_network_drives.h"
#include "tests/support/gui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tessel::testing {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string FirstBox() {
    std::istringstream boxes(Environment("TESSEL_LAN_BOXES"));
    std::string first;
    boxes >> first;
    return first;
}

std::string ReadThroughDrive(char letter, const std::string& name) {
    const auto path = DriveFolders::ForCurrentUser().links / std::string(1, letter) / name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteThroughDrive(char letter, const std::string& name, const std::string& text) {
    std::ofstream(DriveFolders::ForCurrentUser().links / std::string(1, letter) / name) << text;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ShownMessage Result(const std::string& text) {
    return {text, "Connect", MessageIcon::Information, MessageButtons::Ok};
}

class DriveMappingOnLan : public AppFixture {
  protected:
    void SetUp() override {
        ASSERT_FALSE(m_box.empty()) << "run through tests/lan/samba/samba_lan.sh";
        ASSERT_FALSE(m_password.empty()) << "the box's password comes in TESSEL_SIM_PASSWORD";
        m_driveService = &m_realDrives;
        startApp();
        Login().endpoint.address = m_box;
    }

    // On the File Server page of the console, opened through "Management" of the login window.
    void openFileServerPage() const {
        TForm4& login = form<TForm4>("Form4");
        window("Form1").hide();
        login.showAndRaise();
        ControlOf<QLineEdit>(login, "PassEdit")->setText(QString::fromStdString(m_password));
        QTest::mouseClick(ControlOf<QPushButton>(login, "MenBtn"), Qt::LeftButton);
        ASSERT_TRUE(window("Form2").isVisible()) << "the login was not accepted";
        ConsoleTabBar* tabs = control<ConsolePageControl>("Form2", "PageControl1")->consoleTabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(FileServerPageIndex)).center());
    }

    void pick(const char* list, const QString& shown) const {
        auto* box = control<QListWidget>("Form2", list);
        const QList<QListWidgetItem*> items = box->findItems(shown, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << shown.toStdString();
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(items.front()).center());
    }
    void press(const char* window, const char* button) const {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    void type(const char* window, const char* edit, const QString& text) const {
        control<QLineEdit>(window, edit)->setText(text);
    }

    TForm5& mapping() const { return form<TForm5>("Form5"); }

    // Through the login window, which lists the box's folders from its state page.
    void logIn() const {
        TForm4& login = form<TForm4>("Form4");
        window("Form1").hide();
        login.showAndRaise();
        ControlOf<QLineEdit>(login, "PassEdit")->setText(QString::fromStdString(m_password));
        QTest::mouseClick(ControlOf<QPushButton>(login, "MountBtn"), Qt::LeftButton);
    }

    ShownMessage set(int letterIndex, int folderIndex, const std::string& password, bool reconnect = false) {
        control<QComboBox>("Form5", "CmbDrive")->setCurrentIndex(letterIndex);
        control<QComboBox>("Form5", "FolderCB")->setCurrentIndex(folderIndex);
        control<QLineEdit>("Form5", "FolderPassEdit")->setText(QString::fromStdString(password));
        control<QCheckBox>("Form5", "LoginConn_CheckBox")->setChecked(reconnect);
        m_messages.clear();
        QTest::mouseClick(control<QPushButton>("Form5", "MountSetBtn"), Qt::LeftButton);
        return m_messages.shown().empty() ? ShownMessage{} : m_messages.shown().back();
    }

    const std::string m_box = FirstBox();
    const std::string m_password = Environment("TESSEL_SIM_PASSWORD");
    GioNetworkDrives m_realDrives{DriveFolders::ForCurrentUser(), CompanionCommandPath()};
};

TEST_F(DriveMappingOnLan, MapsThePublicAndThePasswordShareAsDrives) {
    logIn();
    ASSERT_TRUE(mapping().isVisible()) << "the login was not accepted";
    ASSERT_EQ(control<QComboBox>("Form5", "FolderCB")->count(), 2);
    ASSERT_EQ(control<QComboBox>("Form5", "FolderCB")->itemText(1), "MUSIC");
    ASSERT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "Z");

    // Nothing chosen: the box's PUBLIC folder, without a password.
    EXPECT_EQ(set(0, -1, ""), Result("Remote Device Connected"));
    EXPECT_EQ(ReadThroughDrive('Z', "readme.txt"), "PUBLIC on " + m_box + "\n");
    EXPECT_EQ(control<QComboBox>("Form5", "FolderCB")->currentIndex(), 0);

    // The letter just mapped is no longer offered; the system refuses it, asked directly.
    ASSERT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "Y");
    EXPECT_EQ(m_realDrives.addConnection({"Z:", "\\\\" + m_box + "\\MUSIC"}, m_password, false),
              uint32_t(DriveResult::AlreadyAssigned));

    EXPECT_EQ(set(0, 1, "not-" + m_password), Result("The password is invalid."));
    EXPECT_EQ(set(0, 1, ""), Result("The password is invalid."));
    EXPECT_EQ(set(0, 1, m_password, true), Result("Remote Device Connected"));
    EXPECT_EQ(ReadThroughDrive('Y', "readme.txt"), "MUSIC on " + m_box + "\n");
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "X");

    // Shown again, the window offers the letters that are still free.
    mapping().close();
    window("Form4").hide();
    mapping().showAndRaise();
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "X");
}

// A box that answers but runs no SMB server: its share cannot be found, which is no want of a
// network.
TEST_F(DriveMappingOnLan, ABoxThatRefusesSmbIsNotTakenForAMissingNetwork) {
    const std::string box = Environment("TESSEL_REFUSING_BOX");
    ASSERT_FALSE(box.empty()) << "a box without Samba";
    Login().endpoint.address = box;
    control<QComboBox>("Form5", "FolderCB")->addItem("PUBLIC");
    window("Form1").hide();
    mapping().showAndRaise();
    const char letter = control<QComboBox>("Form5", "CmbDrive")->itemText(0).toStdString().front();
    EXPECT_EQ(set(0, 0, ""),
              Result("The resource name is invalid, or the named resource cannot be located."));
    EXPECT_FALSE(std::filesystem::is_symlink(DriveFolders::ForCurrentUser().links / std::string(1, letter)));
}

// The whole way of a new share: made and given a password in the console, mapped with that
// password, written through the drive; once no longer shared, it cannot be mapped again.
TEST_F(DriveMappingOnLan, AShareMadeInTheConsoleIsMappedWithItsPassword) {
    const std::string box = Environment("TESSEL_FOLLOWING_BOX");
    const std::filesystem::path disk = Environment("TESSEL_FOLLOWING_DISK");
    ASSERT_FALSE(box.empty() || disk.empty()) << "a box whose Samba follows its shares, and its disk folder";
    Login().endpoint.address = box;
    const QString sharePassword = QString::fromStdString("s" + m_password.substr(0, 8));

    openFileServerPage();
    press("Form2", "ShowCreateBtn");
    type("Form6", "FoldernameEdit", "Projects");
    press("Form6", "CreateFBtn");
    QTRY_COMPARE(control<QListWidget>("Form2", "SMBFolderLB")->findItems("Projects", Qt::MatchExactly).size(),
                 1);
    pick("SMBFolderLB", "Projects");
    press("Form2", "MovetoPublicBtn");
    QTRY_COMPARE(
        control<QListWidget>("Form2", "SMBPublicFolderLB")->findItems("Projects", Qt::MatchExactly).size(),
        1);
    pick("SMBPublicFolderLB", "Projects");
    press("Form2", "ShowPublicPassBtn");
    type("Form8", "PublicPassEdit", sharePassword);
    type("Form8", "VerifyPassEdit", sharePassword);
    press("Form8", "PublicPassBtn");
    EXPECT_TRUE(m_messages.shown().empty());

    // Back in the login window, "Connect Disk" lists the new share at once.
    window("Form2").close();
    ASSERT_TRUE(window("Form4").isVisible());
    QTest::mouseClick(control<QPushButton>("Form4", "MountBtn"), Qt::LeftButton);
    ASSERT_TRUE(mapping().isVisible());
    const int projects = control<QComboBox>("Form5", "FolderCB")->findText("Projects");
    ASSERT_GE(projects, 0);
    const char letter = control<QComboBox>("Form5", "CmbDrive")->itemText(0).toStdString().front();
    EXPECT_EQ(set(0, projects, "wrong-" + sharePassword.toStdString()), Result("The password is invalid."));
    EXPECT_EQ(set(0, projects, sharePassword.toStdString()), Result("Remote Device Connected"));
    WriteThroughDrive(letter, "plan.txt", "written through the drive\n");
    EXPECT_EQ(ReadFile(disk / "Projects" / "plan.txt"), "written through the drive\n");
    const QString share = QString::fromStdString("smb://" + box + "/Projects");
    EXPECT_EQ(QProcess::execute("gio", {"mount", "-u", share}), 0);

    // No longer shared: Samba no longer serves it.
    mapping().close();
    openFileServerPage();
    pick("SMBPublicFolderLB", "Projects");
    press("Form2", "MovetoSMBBtn");
    QTRY_COMPARE(
        control<QListWidget>("Form2", "SMBPublicFolderLB")->findItems("Projects", Qt::MatchExactly).size(),
        0);
    window("Form2").close();
    QTest::mouseClick(control<QPushButton>("Form4", "MountBtn"), Qt::LeftButton);
    ASSERT_TRUE(mapping().isVisible());
    EXPECT_EQ(control<QComboBox>("Form5", "FolderCB")->findText("Projects"), -1);
    // The window offers only shared folders; the same mapping asked for directly is refused.
    EXPECT_NE(m_realDrives.addConnection({std::string{letter, ':'}, "\\\\" + box + "\\Projects"},
                                         sharePassword.toStdString(), false),
              uint32_t(DriveResult::NoError));
}

} // namespace
} // namespace tessel::testing

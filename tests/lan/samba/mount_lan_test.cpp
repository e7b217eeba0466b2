// The drive mapping window on real SMB shares: the login window reads the box's folders from its
// simulator, "Set" mounts them through GVfs from Samba in the box's namespace, and the files are
// read back through the drive links.

#include "access/Logindisk.h"
#include "access/Mountform.h"
#include "core/login_state.h"
#include "platform/gio_network_drives.h"
#include "tests/support/gui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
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
        Login().CurrentDeviceAddress = m_box;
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

    // "Set" again on the same letter, the list not refreshed in between.
    EXPECT_EQ(set(0, 1, m_password), Result("The local device is already connected to a network resource."));

    EXPECT_EQ(set(1, 1, "not-" + m_password), Result("The password is invalid."));
    EXPECT_EQ(set(1, 1, ""), Result("The password is invalid."));
    EXPECT_EQ(set(1, 1, m_password, true), Result("Remote Device Connected"));
    EXPECT_EQ(ReadThroughDrive('Y', "readme.txt"), "MUSIC on " + m_box + "\n");

    // Shown again, the window offers the letters that are still free.
    mapping().close();
    window("Form4").hide();
    mapping().showAndRaise();
    EXPECT_EQ(control<QComboBox>("Form5", "CmbDrive")->currentText(), "X");
}

} // namespace
} // namespace tessel::testing

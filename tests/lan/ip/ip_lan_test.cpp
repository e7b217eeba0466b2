// The IP Config page on the test LAN: the whole way from the device list through the login to
// the console, a new address for a box, and what the console does after it. The boxes' namespaces
// take the new addresses, so the console really loses the box at its old one.

#include "app/startup.h"
#include "console/console_tab_bar.h"
#include "core/console/page_tabs.h"
#include "core/login_state.h"
#include "discovery/Mainform.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/lan_program.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tessel::testing {
namespace {

constexpr int WaitLimitMs = 6000;
constexpr int WaitStepMs = 50;

// The boxes as tests/lan/ip/CMakeLists.txt sets them up, all in the PC's subnet at first.
struct IpLanBoxes {
    std::string toSameSubnet, toOtherSubnet, toAutomatic;
};

IpLanBoxes BoxesFromEnvironment() {
    const std::vector<std::string> addresses = LanBoxAddresses(3);
    return {addresses[0], addresses[1], addresses[2]};
}

const ShownMessage AddressChanged{"IP has been change, reconnect it success", "IP Infomation",
                                  MessageIcon::Question, MessageButtons::Ok};

class IpConfigOnLan : public ::testing::Test {
  protected:
    void SetUp() override {
        // The search broadcasts: only ever inside the sandbox LAN, never on the machine's own network.
        ASSERT_FALSE(m_boxes.toAutomatic.empty()) << "run through scripts/testlan.sh with three boxes";
        m_app = StartProgramOnLan(m_messages, m_drives);
    }

    TForm1& deviceList() const { return ProgramWindowOf<TForm1>("Form1"); }
    QWidget& login() const { return ProgramWindow("Form4"); }
    QWidget& console() const { return ProgramWindow("Form2"); }

    int rowOf(const std::string& address) const {
        const QTableWidget& view = *ControlOf<QTableWidget>(deviceList(), "HDListView");
        for (int row = 0; row < view.rowCount(); ++row) {
            if (view.item(row, 0)->text().toStdString() == address)
                return row;
        }
        return -1;
    }

    // Waits, bounded, for the device list to show the box at the address.
    bool waitForRow(const std::string& address) const {
        for (int waited = 0; waited < WaitLimitMs && rowOf(address) < 0; waited += WaitStepMs)
            QTest::qWait(WaitStepMs);
        return rowOf(address) >= 0;
    }

    // Finds the box, logs in to it with "Management" and opens the IP Config page.
    void openIpConfig(const std::string& address) {
        QTest::mouseClick(ControlOf<QPushButton>(deviceList(), "ScanBtn"), Qt::LeftButton);
        ASSERT_TRUE(waitForRow(address)) << address << " did not answer the search";
        QTableWidget& view = *ControlOf<QTableWidget>(deviceList(), "HDListView");
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          view.visualItemRect(view.item(rowOf(address), 1)).center());
        ASSERT_TRUE(login().isVisible());
        ControlOf<QLineEdit>(login(), "PassEdit")->setText(QString::fromStdString(m_password));
        QTest::mouseClick(ControlOf<QPushButton>(login(), "MenBtn"), Qt::LeftButton);
        ASSERT_TRUE(console().isVisible()) << "the login was not accepted";
        ConsoleTabBar* tabs = ControlOf<ConsolePageControl>(console(), "PageControl1")->consoleTabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(IpConfigPageIndex)).center());
        ASSERT_EQ(ControlOf<QLineEdit>(ipConfig(), "IPAddressEdit")->text().toStdString(), address);
        m_messages.clear();
    }

    QWidget& ipConfig() const { return *ControlOf<QWidget>(console(), "TabSheet2"); }

    void applyStaticAddress(const std::string& address, const std::string& mask) {
        QTest::mouseClick(ControlOf<QRadioButton>(ipConfig(), "StaticIPRB"), Qt::LeftButton);
        ControlOf<QLineEdit>(ipConfig(), "IPAddressEdit")->setText(QString::fromStdString(address));
        ControlOf<QLineEdit>(ipConfig(), "SubMaskEdit")->setText(QString::fromStdString(mask));
        ControlOf<QLineEdit>(ipConfig(), "GatewayEdit")->setText("192.168.77.1");
        QTest::mouseClick(ControlOf<QPushButton>(ipConfig(), "IPinforBtn"), Qt::LeftButton);
    }

    // Back at the device list with a new search running; the box may still be on its way to its
    // new address then, so the user's next search is the one that must find it there.
    void expectNewSearchThenFinding(const std::string& address) const {
        EXPECT_FALSE(console().isVisible());
        EXPECT_FALSE(login().isVisible());
        EXPECT_TRUE(deviceList().isVisible());
        EXPECT_TRUE(ControlOf<QTimer>(deviceList(), "Timer1")->isActive());
        QTest::qWait(1000);
        QTest::mouseClick(ControlOf<QPushButton>(deviceList(), "ScanBtn"), Qt::LeftButton);
        EXPECT_TRUE(waitForRow(address)) << "the search did not find " << address << "; rows: " << rows();
    }

    std::string rows() const {
        std::string texts;
        const QTableWidget& view = *ControlOf<QTableWidget>(deviceList(), "HDListView");
        for (int row = 0; row < view.rowCount(); ++row)
            texts += view.item(row, 0)->text().toStdString() + " ";
        return texts;
    }

    IpLanBoxes m_boxes = BoxesFromEnvironment();
    std::string m_password = std::getenv("TESSEL_SIM_PASSWORD") ? std::getenv("TESSEL_SIM_PASSWORD") : "";
    RecordingMessageBox m_messages;
    FakeNetworkDrives m_drives;
    std::unique_ptr<ScanTesselApp> m_app;
};

TEST_F(IpConfigOnLan, StaticAddressInTheSubnetIsFollowedByTheConsole) {
    openIpConfig(m_boxes.toSameSubnet);
    applyStaticAddress("192.168.77.51", "255.255.255.0");

    EXPECT_EQ(m_messages.shown(), std::vector<ShownMessage>{AddressChanged});
    EXPECT_EQ(Login().endpoint.address, "192.168.77.51");
    EXPECT_EQ(console().windowTitle(), "Management 192.168.77.51");
    EXPECT_TRUE(console().isVisible());
    // The console reads the box at its new address.
    ConsoleTabBar* tabs = ControlOf<ConsolePageControl>(console(), "PageControl1")->consoleTabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(int(StatusPageIndex)).center());
    EXPECT_EQ(ControlOf<QLabel>(console(), "IPAddressLB")->text(), "192.168.77.51");
    EXPECT_EQ(m_messages.shown().size(), 1u) << "the page was not read at the new address";
}

TEST_F(IpConfigOnLan, StaticAddressInAnotherSubnetReturnsToANewSearch) {
    openIpConfig(m_boxes.toOtherSubnet);
    applyStaticAddress("192.168.78.52", "255.255.255.0");

    EXPECT_EQ(m_messages.shown(),
              (std::vector<ShownMessage>{AddressChanged,
                                         {"Subnet differ, Connection fail", "Search for Remote Devices",
                                          MessageIcon::Information, MessageButtons::Ok}}));
    EXPECT_EQ(Login().endpoint.address, "192.168.78.52");
    expectNewSearchThenFinding("192.168.78.52");
}

TEST_F(IpConfigOnLan, AutomaticAddressReturnsToANewSearch) {
    openIpConfig(m_boxes.toAutomatic);
    QTest::mouseClick(ControlOf<QRadioButton>(ipConfig(), "AutoIPRB"), Qt::LeftButton);
    EXPECT_FALSE(ControlOf<QLineEdit>(ipConfig(), "IPAddressEdit")->isEnabled());
    QTest::mouseClick(ControlOf<QPushButton>(ipConfig(), "IPinforBtn"), Qt::LeftButton);

    EXPECT_EQ(m_messages.shown(), (std::vector<ShownMessage>{{"Automatic IP, re-scan it", "IP Infomation",
                                                              MessageIcon::Question, MessageButtons::Ok}}));
    // Until a DHCP server answers, the box keeps the address it had.
    EXPECT_EQ(Login().endpoint.address, m_boxes.toAutomatic);
    expectNewSearchThenFinding(m_boxes.toAutomatic);
}

} // namespace
} // namespace tessel::testing

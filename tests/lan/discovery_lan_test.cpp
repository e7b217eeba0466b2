// The device list on the test LAN: the real UDP socket broadcasts into the sandbox, the boxes'
// simulators answer, and the subnet check reads the PC's real eth0.

#include "app/startup.h"
#include "core/login_state.h"
#include "discovery/Mainform.h"
#include "platform/network_adapter.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/lan_program.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace tessel::testing {
namespace {

// The boxes as tests/lan/CMakeLists.txt sets them up: A and B in the PC's subnet, C in another
// one, D silent.
struct DiscoveryLanBoxes {
    std::string a, b, c, d;
};

DiscoveryLanBoxes BoxesFromEnvironment() {
    const std::vector<std::string> addresses = LanBoxAddresses(4);
    return {addresses[0], addresses[1], addresses[2], addresses[3]};
}

using Row = std::vector<std::string>;

class DeviceListOnLan : public ::testing::Test {
  protected:
    void SetUp() override {
        // The search broadcasts: only ever inside the sandbox LAN, never on the machine's own network.
        ASSERT_FALSE(m_boxes.d.empty()) << "run through scripts/testlan.sh with four boxes";
        m_app = StartProgramOnLan(m_messages, m_drives);
        list().show();
    }

    TForm1& list() { return ProgramWindowOf<TForm1>("Form1"); }
    QTableWidget* listView() { return ControlOf<QTableWidget>(list(), "HDListView"); }

    std::map<std::string, Row> rowsByAddress() {
        std::map<std::string, Row> rows;
        QTableWidget& view = *listView();
        for (int row = 0; row < view.rowCount(); ++row) {
            Row texts;
            for (int column = 1; column < view.columnCount(); ++column)
                texts.push_back(view.item(row, column)->text().toStdString());
            rows[view.item(row, 0)->text().toStdString()] = texts;
        }
        return rows;
    }

    // Searches and waits, bounded, for the three boxes that answer; then a little longer, so an
    // unwanted fourth row (the silent box, our own request) would have time to show up too.
    void searchAndWaitForThreeRows() {
        QTest::mouseClick(ControlOf<QPushButton>(list(), "ScanBtn"), Qt::LeftButton);
        for (int waited = 0; waited < 5000 && listView()->rowCount() < 3; waited += 50)
            QTest::qWait(50);
        QTest::qWait(500);
    }

    void clickRowOf(const std::string& address) {
        QTableWidget& view = *listView();
        for (int row = 0; row < view.rowCount(); ++row) {
            if (view.item(row, 0)->text().toStdString() == address) {
                QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                                  view.visualItemRect(view.item(row, 1)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row for " << address;
    }

    void backToTheList() {
        ProgramWindow("Form4").hide();
        list().show();
        m_messages.clear();
    }

    DiscoveryLanBoxes m_boxes = BoxesFromEnvironment();
    RecordingMessageBox m_messages;
    FakeNetworkDrives m_drives;
    std::unique_ptr<ScanTesselApp> m_app;
};

TEST_F(DeviceListOnLan, SandboxPcHasItsOwnAdapter) {
    const std::vector<NetworkAdapter> adapters = NetworkAdapters();
    ASSERT_EQ(adapters.size(), 1U);
    EXPECT_EQ(adapters[0].address, "192.168.77.10");
    EXPECT_EQ(adapters[0].mask, "255.255.255.0");
    EXPECT_EQ(adapters[0].broadcast, "192.168.77.255");
}

TEST_F(DeviceListOnLan, SearchListsEveryAnsweringBoxOnceWithItsTexts) {
    searchAndWaitForThreeRows();
    const std::map<std::string, Row> expected = {
        {m_boxes.a, {"NAS-ALPHA", "WORKGROUP", "1.2.0"}},
        {m_boxes.b, {"MEDIA", "HOME", "1.2.1"}},
        {m_boxes.c, {"BACKUP", "OFFSITE", "1.1.9"}},
    };
    EXPECT_EQ(rowsByAddress(), expected);
    EXPECT_EQ(listView()->rowCount(), 3);

    // A second search empties the list and finds the same boxes again, each once.
    searchAndWaitForThreeRows();
    EXPECT_EQ(rowsByAddress(), expected);
    EXPECT_EQ(listView()->rowCount(), 3);
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(DeviceListOnLan, RowClickWarnsOnlyForABoxInAnotherSubnet) {
    searchAndWaitForThreeRows();
    ASSERT_EQ(listView()->rowCount(), 3);

    clickRowOf(m_boxes.c);
    EXPECT_EQ(Login().CurrentDeviceAddress, m_boxes.c);
    EXPECT_TRUE(ProgramWindow("Form4").isVisible());
    EXPECT_FALSE(list().isVisible());
    const std::vector<ShownMessage> warning = {{"Subnet differ, Connection fail", "Search for Remote Devices",
                                                MessageIcon::Information, MessageButtons::Ok}};
    EXPECT_EQ(m_messages.shown(), warning);

    backToTheList();
    clickRowOf(m_boxes.a);
    EXPECT_EQ(Login().CurrentDeviceAddress, m_boxes.a);
    EXPECT_TRUE(ProgramWindow("Form4").isVisible());
    EXPECT_TRUE(m_messages.shown().empty());
}

} // namespace
} // namespace tessel::testing

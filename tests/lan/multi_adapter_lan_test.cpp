// The device list on a PC with two adapters (tests/lan/CMakeLists.txt sets the LANs up): the
// search reaches the boxes of both the PC's LANs but not the one behind the router, and the subnet
// check counts a box in either adapter's subnet as the PC's own.

#include "app/startup.h"
#include "core/login_state.h"
#include "discovery/Mainform.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/lan_program.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/window_lookup.h"

#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace tessel::testing {
namespace {

// The first `count` addresses of a list the test LAN hands over; missing ones read as empty.
std::vector<std::string> AddressesFrom(const char* variable, size_t count) {
    const char* list = std::getenv(variable);
    std::istringstream words(list ? list : "");
    std::vector<std::string> addresses(count);
    for (std::string& address : addresses)
        words >> address;
    return addresses;
}

// LAN 1: A in the first adapter's subnet, B in another; LAN 2: C in the second adapter's subnet,
// D in neither; E behind the router.
struct MultiAdapterBoxes {
    std::string a, b, c, d, e;
};

MultiAdapterBoxes BoxesFromEnvironment() {
    const std::vector<std::string> lan1 = LanBoxAddresses(2);
    const std::vector<std::string> lan2 = AddressesFrom("TESSEL_LAN2_BOXES", 2);
    return {lan1[0], lan1[1], lan2[0], lan2[1], AddressesFrom("TESSEL_LAN_ROUTED_BOXES", 1)[0]};
}

const ShownMessage SubnetWarning{"Subnet differ, Connection fail", "Search for Remote Devices",
                                 MessageIcon::Information, MessageButtons::Ok};

class DeviceListOnTwoAdapters : public ::testing::Test {
  protected:
    void SetUp() override {
        // The search broadcasts: only ever inside the sandbox LANs, never on the machine's own network.
        ASSERT_FALSE(m_boxes.e.empty())
            << "run through scripts/testlan.sh with boxes on two LANs and a routed one";
        m_app = StartProgramOnLan(m_messages, m_drives);
        list().show();
    }

    TForm1& list() { return ProgramWindowOf<TForm1>("Form1"); }
    QTableWidget* listView() { return ControlOf<QTableWidget>(list(), "HDListView"); }

    // Disk name by address.
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> rows;
        QTableWidget& view = *listView();
        for (int row = 0; row < view.rowCount(); ++row)
            rows[view.item(row, 0)->text().toStdString()] = view.item(row, 1)->text().toStdString();
        return rows;
    }

    // Searches and waits, bounded, for the four boxes of the PC's LANs; then a little longer, so
    // an unwanted row (the routed box, a box twice through two adapters) has time to show up too.
    void searchAndWaitForFourRows() {
        QTest::mouseClick(ControlOf<QPushButton>(list(), "ScanBtn"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return listView()->rowCount() >= 4; }, 5000))
            << listView()->rowCount() << " rows";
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

    MultiAdapterBoxes m_boxes = BoxesFromEnvironment();
    RecordingMessageBox m_messages;
    FakeNetworkDrives m_drives;
    std::unique_ptr<ScanTesselApp> m_app;
};

TEST_F(DeviceListOnTwoAdapters, SearchListsTheBoxesOfBothLansButNotTheRoutedOne) {
    searchAndWaitForFourRows();
    const std::map<std::string, std::string> expected = {
        {m_boxes.a, "LAN1-A"},
        {m_boxes.b, "LAN1-B"},
        {m_boxes.c, "LAN2-C"},
        {m_boxes.d, "LAN2-D"},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(listView()->rowCount(), 4);
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(DeviceListOnTwoAdapters, RowClickWarnsOnlyForABoxInNeitherAdaptersSubnet) {
    searchAndWaitForFourRows();
    ASSERT_EQ(listView()->rowCount(), 4);

    const struct {
        std::string address;
        bool warned;
    } cases[] = {
        {m_boxes.a, false}, // the first adapter's subnet
        {m_boxes.b, true},  // another subnet on the first adapter's LAN
        {m_boxes.c, false}, // the second adapter's subnet
        {m_boxes.d, true},  // another subnet on the second adapter's LAN
    };
    for (const auto& box : cases) {
        SCOPED_TRACE(box.address);
        clickRowOf(box.address);
        EXPECT_EQ(Login().CurrentDeviceAddress, box.address);
        EXPECT_TRUE(ProgramWindow("Form4").isVisible());
        EXPECT_EQ(m_messages.shown(),
                  box.warned ? std::vector<ShownMessage>{SubnetWarning} : std::vector<ShownMessage>{});
        backToTheList();
    }
}

} // namespace
} // namespace tessel::testing

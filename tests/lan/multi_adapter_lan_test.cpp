// The device list on a PC with two adapters (tests/lan/CMakeLists.txt sets the LANs up): the
// search reaches the boxes of both the PC's LANs but not the one behind the router, and the subnet
// check counts a box in either adapter's subnet as the PC's own.

#include "core/login_state.h"
#include "tests/lan/device_list_on_lan.h"

#include <gtest/gtest.h>
#include <map>

namespace tessel::testing {
namespace {

// LAN 1: A in the first adapter's subnet, B in another; LAN 2: C in the second adapter's subnet,
// D in neither; E behind the router.
struct MultiAdapterBoxes {
    std::string a, b, c, d, e;
};

MultiAdapterBoxes BoxesFromEnvironment() {
    const std::vector<std::string> lan1 = LanBoxAddresses(2);
    const std::vector<std::string> lan2 = LanBoxAddresses(2, "TESSEL_LAN2_BOXES");
    return {lan1[0], lan1[1], lan2[0], lan2[1], LanBoxAddresses(1, "TESSEL_LAN_ROUTED_BOXES")[0]};
}

const ShownMessage SubnetWarning{"Subnet differ, Connection fail", "Search for Remote Devices",
                                 MessageIcon::Information, MessageButtons::Ok};

class DeviceListOnTwoAdapters : public DeviceListOnLan {
  protected:
    void SetUp() override {
        // The search broadcasts: only ever inside the sandbox LANs, never on the machine's own network.
        ASSERT_FALSE(m_boxes.e.empty())
            << "run through scripts/testlan.sh with boxes on two LANs and a routed one";
        startProgram();
    }

    // Disk name by address.
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> names;
        for (const auto& [address, row] : rowsByAddress())
            names[address] = row[0];
        return names;
    }

    // The four boxes of the PC's LANs; an unwanted row (the routed box, a box twice through two
    // adapters) would show up in the extra wait.
    void searchAndWaitForFourRows() {
        EXPECT_TRUE(searchAndWaitForRows(4)) << listView()->rowCount() << " rows";
    }

    MultiAdapterBoxes m_boxes = BoxesFromEnvironment();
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
        EXPECT_EQ(Login().endpoint.address, box.address);
        EXPECT_TRUE(ProgramWindow("Form4").isVisible());
        EXPECT_EQ(m_messages.shown(),
                  box.warned ? std::vector<ShownMessage>{SubnetWarning} : std::vector<ShownMessage>{});
        backToTheList();
    }
}

} // namespace
} // namespace tessel::testing

// The device list on the test LAN: the real UDP socket broadcasts into the sandbox, the boxes'
// simulators answer, and the subnet check reads the PC's real eth0.

#include "core/login_state.h"
#include "platform/network_adapter.h"
#include "tests/lan/device_list_on_lan.h"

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

class DeviceListOnTheLan : public DeviceListOnLan {
  protected:
    void SetUp() override {
        // The search broadcasts: only ever inside the sandbox LAN, never on the machine's own network.
        ASSERT_FALSE(m_boxes.d.empty()) << "run through scripts/testlan.sh with four boxes";
        startProgram();
    }

    // The three boxes that answer; an unwanted fourth row (the silent box, our own request)
    // would show up in the extra wait.
    void searchAndWaitForThreeRows() { (void)searchAndWaitForRows(3); }

    DiscoveryLanBoxes m_boxes = BoxesFromEnvironment();
};

TEST_F(DeviceListOnTheLan, SandboxPcHasItsOwnAdapter) {
    const std::vector<NetworkAdapter> adapters = NetworkAdapters();
    ASSERT_EQ(adapters.size(), 1U);
    EXPECT_EQ(adapters[0].address, "192.168.77.10");
    EXPECT_EQ(adapters[0].mask, "255.255.255.0");
    EXPECT_EQ(adapters[0].broadcast, "192.168.77.255");
}

TEST_F(DeviceListOnTheLan, SearchListsEveryAnsweringBoxOnceWithItsTexts) {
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

TEST_F(DeviceListOnTheLan, RowClickWarnsOnlyForABoxInAnotherSubnet) {
    searchAndWaitForThreeRows();
    ASSERT_EQ(listView()->rowCount(), 3);

    clickRowOf(m_boxes.c);
    EXPECT_EQ(Login().endpoint.address, m_boxes.c);
    EXPECT_TRUE(ProgramWindow("Form4").isVisible());
    EXPECT_FALSE(list().isVisible());
    const std::vector<ShownMessage> warning = {{"Subnet differ, Connection fail", "Search for Remote Devices",
                                                MessageIcon::Information, MessageButtons::Ok}};
    EXPECT_EQ(m_messages.shown(), warning);

    backToTheList();
    clickRowOf(m_boxes.a);
    EXPECT_EQ(Login().endpoint.address, m_boxes.a);
    EXPECT_TRUE(ProgramWindow("Form4").isVisible());
    EXPECT_TRUE(m_messages.shown().empty());
}

} // namespace
} // namespace tessel::testing

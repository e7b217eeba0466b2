#include "core/discovery/device_list.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// A box's answer as the codec writes it; datagram_test.cpp checks its bytes.
std::string Reply(const std::string& disk, const std::string& group, const std::string& firmware) {
    return EncodeDiscoveryReply({disk, group, firmware});
}

TEST(DeviceList, KeepsArrivalOrderAndTheFirstAnswerOfEachAddress) {
    DeviceList list;
    EXPECT_NE(list.accept(Reply("B", "G", "1"), "10.0.0.9"), nullptr);
    EXPECT_NE(list.accept(Reply("A", "G", "1"), "10.0.0.2"), nullptr);
    EXPECT_EQ(list.accept(Reply("B2", "G2", "2"), "10.0.0.9"), nullptr);
    EXPECT_EQ(list.accept(DiscoveryRequest(), "10.0.0.1"), nullptr);
    EXPECT_NE(list.accept(Reply("C", "G", "1"), "10.0.0.90"), nullptr)
        << "10.0.0.9 is a prefix, not the same text";
    ASSERT_EQ(list.rows().size(), 3u);
    EXPECT_EQ(list.rows()[0].address, "10.0.0.9");
    EXPECT_EQ(list.rows()[0].fields.diskName, "B");
    EXPECT_EQ(list.rows()[1].address, "10.0.0.2");
    EXPECT_EQ(list.rows()[2].address, "10.0.0.90");
    list.clear();
    EXPECT_NE(list.accept(Reply("B2", "G2", "2"), "10.0.0.9"), nullptr)
        << "a new search lists the address again";
}

} // namespace
} // namespace tessel

#include "core/discovery/subnet.h"
#include "platform/conversion.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tessel {
namespace {

NetworkAdapter Adapter(const char* address, const char* mask) {
    return {.address = address, .mask = mask};
}

struct SubnetCase {
    const char* device;
    std::vector<NetworkAdapter> adapters;
    bool sameSubnet;
};

// Used only in failure messages, to show which adapters a case was run against.
std::string Describe(const std::vector<NetworkAdapter>& adapters) {
    std::string text;
    for (const NetworkAdapter& adapter : adapters)
        text += adapter.address + "/" + adapter.mask + " ";
    return text.empty() ? "no adapter" : text;
}

// Two addresses share a network when their bits under the mask are equal. The lab mask ends in
// 128, which splits the last octet in halves: 100 lies with the adapter's 20 in 0 to 127, but 130
// does not. A mask of all ones matches just the adapter's own address, and one of all zeros
// matches every address.
TEST(CheckSubNet, ComparesNetworksUnderEachAdaptersMask) {
    const NetworkAdapter office = Adapter("192.168.1.20", "255.255.255.0");
    const NetworkAdapter lab = Adapter("10.0.0.20", "255.255.255.128");
    const SubnetCase cases[] = {
        {"192.168.1.77", {office}, true},
        {"192.168.2.77", {office}, false},
        {"192.168.1.77", {Adapter("192.168.1.20", "255.255.255.255")}, false},
        {"192.168.1.20", {Adapter("192.168.1.20", "255.255.255.255")}, true},
        {"192.168.7.1", {Adapter("192.168.1.20", "255.255.0.0")}, true},
        {"192.169.1.20", {Adapter("192.168.1.20", "255.255.0.0")}, false},
        {"10.0.0.130", {lab}, false},
        {"10.0.0.100", {lab}, true},
        {"8.8.8.8", {Adapter("192.168.1.20", "0.0.0.0")}, true},
        // A box on the second adapter's LAN is on the PC's own LAN: no warning.
        {"10.0.0.100", {office, lab}, true},
        {"192.168.1.77", {office, lab}, true},
        // On neither adapter's LAN: the warning. Each adapter's own mask is used, not the first's.
        {"10.0.0.130", {office, lab}, false},
        {"192.168.2.77", {office, lab}, false},
        {"10.0.0.130", {lab, Adapter("10.0.0.1", "255.255.255.0")}, true},
        // Without an adapter nothing can be told, so no warning.
        {"192.168.2.77", {}, true},
    };
    for (const SubnetCase& c : cases)
        EXPECT_EQ(CheckSubNet(c.device, c.adapters), c.sameSubnet)
            << c.device << " against " << Describe(c.adapters);
}

TEST(CheckSubNet, ANonNumericOctetIsAConversionError) {
    // Text that is no number must throw rather than give false, which would read as a device on
    // another network.
    EXPECT_THROW(SameSubnet("192.168.x.1", "192.168.1.20", "255.255.255.0"), ConversionError);
}

struct RangeCase {
    const char* range;
    size_t count;
    const char* first;
    const char* last;
};

TEST(RangeHostAddresses, ListsTheHostsOfARangeWithoutNetworkAndBroadcast) {
    const RangeCase cases[] = {
        {"192.168.1.20/32", 1, "192.168.1.20", "192.168.1.20"},
        {"192.168.1.20/31", 2, "192.168.1.20", "192.168.1.21"},
        {"192.168.1.20/30", 2, "192.168.1.21", "192.168.1.22"},
        {"192.168.1.0/24", 254, "192.168.1.1", "192.168.1.254"},
        // Host bits are ignored: the range is the network the address lies in.
        {"192.168.1.77/24", 254, "192.168.1.1", "192.168.1.254"},
        {"10.20.0.0/22", 1022, "10.20.0.1", "10.20.3.254"},
        {"10.20.31.9/20", 4094, "10.20.16.1", "10.20.31.254"},
        {"255.255.255.255/32", 1, "255.255.255.255", "255.255.255.255"},
        {"255.255.255.0/24", 254, "255.255.255.1", "255.255.255.254"},
    };
    for (const RangeCase& c : cases) {
        const std::vector<std::string> hosts = RangeHostAddresses(c.range);
        // This must be an ASSERT: front and back below are undefined on an empty list.
        ASSERT_EQ(hosts.size(), c.count) << c.range;
        EXPECT_EQ(hosts.front(), c.first) << c.range;
        EXPECT_EQ(hosts.back(), c.last) << c.range;
    }
}

TEST(RangeHostAddresses, StepsThroughEveryOctetInOrder) {
    const std::vector<std::string> hosts = RangeHostAddresses("10.1.0.0/23");
    ASSERT_EQ(hosts.size(), 510U);
    EXPECT_EQ(hosts[253], "10.1.0.254");
    EXPECT_EQ(hosts[254], "10.1.0.255");
    EXPECT_EQ(hosts[255], "10.1.1.0");
    EXPECT_EQ(hosts[256], "10.1.1.1");
}

// The whole text must match: a sign, a leading zero in the prefix length, a blank or anything left
// over is refused instead of being skipped.
TEST(RangeHostAddresses, RefusesWiderRangesAndTextsThatAreNoRange) {
    const char* refused[] = {
        "10.0.0.0/19",    "10.0.0.0/8",    "0.0.0.0/0", // wider than /20
        "10.0.0.0/33",    "10.0.0.0/",     "10.0.0.0/-1",
        "10.0.0.0/+24",   "10.0.0.0/024",  "10.0.0.0/2x",
        "10.0.0.0",       "/24",           "",
        "10.0.0/24",      "10.0.0.0.0/24", "10.0.0.256/24",
        "10.0..0/24",     "10.0.0.0 /24",  " 10.0.0.0/24",
        "10.0.0.0/24 ",   "10.0.0.a/24",   "1000.0.0.0/24",
        "10.0.0.0/24/24",
    };
    for (const char* range : refused)
        EXPECT_THROW(RangeHostAddresses(range), std::invalid_argument) << '"' << range << '"';
}

TEST(RangeHostAddresses, SaysWhyARangeIsRefused) {
    try {
        RangeHostAddresses("10.0.0.0/16");
        // If nothing is thrown the catch block never runs, so without this line an accepted range
        // would pass the test.
        FAIL() << "a /16 was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "the range 10.0.0.0/16 is wider than /20 (4,094 addresses)");
    }
}

} // namespace
} // namespace tessel

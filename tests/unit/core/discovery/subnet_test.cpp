#include "core/discovery/subnet.h"
#include "platform/conversion.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

struct SubnetCase {
    const char* device;
    std::optional<AdapterAddress> adapter;
    bool sameSubnet;
};

TEST(CheckSubNet, ComparesNetworksUnderTheFirstAdaptersMask) {
    const SubnetCase cases[] = {
        {"192.168.1.77", AdapterAddress{"192.168.1.20", "255.255.255.0"}, true},
        {"192.168.2.77", AdapterAddress{"192.168.1.20", "255.255.255.0"}, false},
        {"192.168.1.77", AdapterAddress{"192.168.1.20", "255.255.255.255"}, false},
        {"192.168.1.20", AdapterAddress{"192.168.1.20", "255.255.255.255"}, true},
        {"192.168.7.1", AdapterAddress{"192.168.1.20", "255.255.0.0"}, true},
        {"192.169.1.20", AdapterAddress{"192.168.1.20", "255.255.0.0"}, false},
        {"10.0.0.130", AdapterAddress{"10.0.0.20", "255.255.255.128"}, false},
        {"10.0.0.100", AdapterAddress{"10.0.0.20", "255.255.255.128"}, true},
        {"8.8.8.8", AdapterAddress{"192.168.1.20", "0.0.0.0"}, true},
        // Without an adapter nothing can be told, so no warning.
        {"192.168.2.77", std::nullopt, true},
    };
    for (const SubnetCase& c : cases) {
        EXPECT_EQ(CheckSubNet(c.device, c.adapter), c.sameSubnet)
            << c.device << " against "
            << (c.adapter ? c.adapter->address + "/" + c.adapter->mask : "no adapter");
    }
}

TEST(CheckSubNet, ANonNumericOctetIsAConversionError) {
    EXPECT_THROW(SameSubnet("192.168.x.1", "192.168.1.20", "255.255.255.0"), ConversionError);
}

} // namespace
} // namespace tessel

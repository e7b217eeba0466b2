#include "core/discovery/datagram.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// A 72-byte answer with raw field bytes, so fields can fill their whole width.
std::string Reply(const std::string& disk, const std::string& group, const std::string& firmware) {
    // Zero filling ends every short text with zeros. The fields start at 8, 24 and 40, and each
    // replace swaps equal lengths, so the size stays 72 while the texts fit 16, 16 and 30 bytes; a
    // longer one would run into the next field.
    std::string datagram(72, '\0');
    datagram[0] = 1;
    datagram.replace(8, disk.size(), disk);
    datagram.replace(24, group.size(), group);
    datagram.replace(40, firmware.size(), firmware);
    return datagram;
}

TEST(DiscoveryDatagram, RequestIsAOneFollowedByZeros) {
    const std::string request = DiscoveryRequest();
    ASSERT_EQ(request.size(), 72u);
    EXPECT_EQ(request[0], 1);
    EXPECT_EQ(request.find_first_not_of('\0', 1), std::string::npos);
}

// The fields are compared only for accepted cases, so refused ones leave them empty.
struct AcceptanceCase {
    const char* what;
    std::string datagram;
    bool accepted;
    DiscoveryReplyFields fields;
};

// The request has the size and first byte of an answer, and equals Reply("", "", ""). Only the
// rule that firmware must not be empty keeps our own request from being taken for a device.
TEST(DiscoveryDatagram, AcceptanceRules) {
    std::string wrongMarker = Reply("NAS", "WORKGROUP", "1.0");
    wrongMarker[0] = 2;
    std::string trailingBytes = Reply("NAS", "WORKGROUP", "1.0");
    // The firmware field ends at 40 + 30 = 70, so the last two bytes belong to no field, nor do
    // bytes 1 to 7 between the marker and the disk name.
    trailingBytes.replace(70, 2, "ZZ");
    trailingBytes.replace(1, 7, "1234567");
    const AcceptanceCase cases[] = {
        {"an answer", Reply("NAS", "WORKGROUP", "1.2.0"), true, {"NAS", "WORKGROUP", "1.2.0"}},
        {"bytes that are never read", trailingBytes, true, {"NAS", "WORKGROUP", "1.0"}},
        {"fields filling their width",
         Reply(std::string(16, 'D'), std::string(16, 'G'), std::string(30, 'F')),
         true,
         {std::string(16, 'D'), std::string(16, 'G'), std::string(30, 'F')}},
        {"empty names", Reply("", "", "1.0"), true, {"", "", "1.0"}},
        {"our own request", DiscoveryRequest(), false, {}},
        {"empty firmware", Reply("NAS", "WORKGROUP", ""), false, {}},
        {"71 bytes", Reply("NAS", "WORKGROUP", "1.0").substr(0, 71), false, {}},
        {"73 bytes", Reply("NAS", "WORKGROUP", "1.0") + '\0', false, {}},
        {"another first byte", wrongMarker, false, {}},
        {"nothing", "", false, {}},
    };
    for (const AcceptanceCase& c : cases) {
        const auto parsed = ParseDiscoveryReply(c.datagram);
        ASSERT_EQ(parsed.has_value(), c.accepted) << c.what;
        if (parsed) {
            EXPECT_EQ(parsed->diskName, c.fields.diskName) << c.what;
            EXPECT_EQ(parsed->groupName, c.fields.groupName) << c.what;
            EXPECT_EQ(parsed->firmwareVersion, c.fields.firmwareVersion) << c.what;
        }
    }
}

TEST(DiscoveryDatagram, EncodedReplyRoundTripsAndIsCutToItsFields) {
    // 20 and 40 characters overrun fields of 16 and 30 bytes. "HOME" coming back whole shows that
    // the long disk name did not spill into the group field behind it.
    const DiscoveryReplyFields fields{std::string(20, 'd'), "HOME", std::string(40, 'f')};
    const std::string reply = EncodeDiscoveryReply(fields);
    ASSERT_EQ(reply.size(), 72u);
    const auto parsed = ParseDiscoveryReply(reply);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->diskName, std::string(16, 'd'));
    EXPECT_EQ(parsed->groupName, "HOME");
    EXPECT_EQ(parsed->firmwareVersion, std::string(30, 'f'));
}

} // namespace
} // namespace tessel

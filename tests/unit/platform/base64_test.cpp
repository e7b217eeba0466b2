#include "platform/base64.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

struct Base64Case {
    std::string bytes;
    std::string encoded;
};

TEST(Base64Encode, KnownAnswers) {
    const Base64Case cases[] = {
        // The test vectors of RFC 4648, section 10.
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        // Bytes above 127 count as their unsigned values.
        {"\xff\xfe\xfd", "//79"},
        {"\x80", "gA=="},
        {std::string("\0\0\0", 3), "AAAA"},
        {"root:\xe9t\xe9", "cm9vdDrpdOk="},
        // Credentials of 3n, 3n+1 and 3n+2 bytes.
        {"admin:passwo", "YWRtaW46cGFzc3dv"},
        {"admin:pass", "YWRtaW46cGFzcw=="},
        {"admin:passw", "YWRtaW46cGFzc3c="},
    };
    for (const auto& [bytes, encoded] : cases)
        EXPECT_EQ(Base64Encode(bytes), encoded) << "bytes: " << ::testing::PrintToString(bytes);
}

TEST(Base64Encode, LongInputHasNoLineBreaks) {
    const std::string encoded = Base64Encode(std::string(600, 'x'));
    EXPECT_EQ(encoded.size(), 800u);
    EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(encoded.substr(0, 4), "eHh4");
}

} // namespace
} // namespace tessel

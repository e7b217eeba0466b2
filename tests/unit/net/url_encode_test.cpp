#include "net/url_encode.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(UrlEncoding, FormEncodingAndQueryValues) {
    const struct {
        const char* name;
        std::string text;
        std::string formEncoded;
        std::string queryValue;
    } cases[] = {
        {"blank and full stop", "a b.c", "a+b%2Ec", "a%20b.c"},
        {"letters and digits", "AZaz09", "AZaz09", "AZaz09"},
        {"unreserved marks", "-._~", "%2D%2E%5F%7E", "-._~"},
        {"dotted address", "192.168.1.5", "192%2E168%2E1%2E5", "192.168.1.5"},
        {"characters that shape a query", "&=#?+%/", "%26%3D%23%3F%2B%25%2F", "%26%3D%23%3F%2B%25%2F"},
        {"byte above 127", "\xE9", "%E9", "%E9"},
        {"UTF-8 sequence", "\xC3\xA9", "%C3%A9", "%C3%A9"},
        {"control characters", std::string("\t\r\n\0", 4), "%09%0D%0A%00", "%09%0D%0A%00"},
        {"empty", "", "", ""},
    };
    for (const auto& [name, text, formEncoded, queryValue] : cases) {
        EXPECT_EQ(UrlEncode(text), formEncoded) << name;
        EXPECT_EQ(EncodeQueryValue(text), queryValue) << name;
    }
}

} // namespace
} // namespace tessel

#include "platform/box_endpoint.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// An endpoint, a path and the URL they make.
struct UrlCase {
    BoxEndpoint box;
    std::string pathAndQuery;
    std::string url;
};

TEST(BoxEndpoint, WritesTheBoxsUrl) {
    const UrlCase cases[] = {
        // The web port is left out, as the box's own pages and every Referer name it.
        {{"192.168.77.21"}, "/id.htm", "http://192.168.77.21/id.htm"},
        {{"10.0.0.5"},
         "/nas.cgi?redirect=id.htm&failure=fail.htm",
         "http://10.0.0.5/nas.cgi?redirect=id.htm&failure=fail.htm"},
        {{"10.0.0.5"}, "/", "http://10.0.0.5/"},
        {{"127.0.0.1", 8080}, "/man.cgi", "http://127.0.0.1:8080/man.cgi"},
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(c.box.url(c.pathAndQuery), c.url);
}

TEST(BoxEndpoint, AnAddressAloneIsTheBoxsWebPortOverHttp) {
    const BoxEndpoint box{"10.0.0.5"};
    EXPECT_EQ(box.port, 80);
    EXPECT_EQ(box.scheme, BoxScheme::Http);
    EXPECT_STREQ(SchemeName(box.scheme), "http");
}

} // namespace
} // namespace tessel

/*
 * Checks the encoding of text for URLs, its decoding, and the masking of passwords in URLs meant
 * for logs. Both encoders run over the same texts, so each row shows where they agree and where
 * they part.
 */
#include "net/url_encode.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// The form encoding leaves only letters and digits as they are and writes a blank as a plus sign.
// The query encoding also keeps the four marks -._~ and writes a blank as %20.
TEST(UrlEncoding, FormEncodingAndQueryValues) {
    const struct {
        const char* name;
        // A std::string can hold the NUL of the control character case, which is built with its
        // length of 4 for that reason.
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

// Decoding is a single pass: %2B becomes a plus sign that is not then read as a blank, so %2B+%25
// gives "+ %". A percent sign without two hex digits after it stays as it stands.
TEST(PercentDecode, UndoesTheFormEncodingAsTheBoxReadsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"a+b%2Ec", "a b.c"}, {"%41%62", "Ab"}, {"%e9%C3%BC", "\xE9\xC3\xBC"},
        {"100%", "100%"},     {"%4", "%4"},     {"%zz1", "%zz1"},
        {"%2B+%25", "+ %"},   {"", ""},
    };
    for (const auto& [encoded, decoded] : cases)
        EXPECT_EQ(PercentDecode(encoded), decoded) << encoded;
}

// Whatever spelling a password parameter's name takes, its value never reaches a log; other
// values and an empty password stay as they are.
TEST(RedactedUrl, HidesEveryPasswordParameter) {
    // Names are matched in decoded form but printed as they came: TF%5Fpassword is recognised, and
    // its spelling is kept in the output.
    const std::pair<const char*, const char*> cases[] = {
        {"/man.cgi?type=admin&TF_password=s3cret&TF_passwordl=s3cret",
         "/man.cgi?type=admin&TF_password=<redacted>&TF_passwordl=<redacted>"},
        {"/nas.cgi?TF%5Fpassword=s3cret&name=bob", "/nas.cgi?TF%5Fpassword=<redacted>&name=bob"},
        {"/ftp.cgi?Account_passwd=pw&password1=a&password2=b",
         "/ftp.cgi?Account_passwd=<redacted>&password1=<redacted>&password2=<redacted>"},
        {"/ftp.cgi?Account_passwd=&x=1", "/ftp.cgi?Account_passwd=&x=1"},
        {"/status.htm", "/status.htm"},
        {"http://10.0.0.5/man.cgi?password=x", "http://10.0.0.5/man.cgi?password=x"},
    };
    for (const auto& [url, redacted] : cases)
        EXPECT_EQ(RedactedUrl(url), redacted) << url;
}

} // namespace
} // namespace tessel

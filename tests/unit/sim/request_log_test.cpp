/*
 * Compares the JSON line written for a request record with the expected text, with the stress on
 * what must not get into the log. Credential headers keep their scheme and lose the rest, and
 * password parameters keep their name and lose a non-empty value. Some tests compare the whole
 * line, so key order and the final line feed count; others search for a fragment.
 */
#include "sim/request_log.h"

#include <gtest/gtest.h>

namespace tessel::sim {
namespace {

TEST(SimRequestLog, LineIsEscapedJsonWithoutCredentials) {
    const RequestRecord record{"GET",
                               "/nas.cgi",
                               "redirect=smb.htm&share_list=Fotos%20M%C3%BCller",
                               {{"Authorization", "Basic YWRtaW46c2VjcmV0"},
                                {"Host", "10.0.0.5"},
                                {"X-Odd", "quote\" back\\slash\ttab\x01 \xC3\xBC"}},
                               0,
                               "admin",
                               AuthOutcome::Ok};
    EXPECT_EQ(
        FormatRequestLogLine(record),
        R"({"method":"GET","path":"/nas.cgi","query":"redirect=smb.htm&share_list=Fotos%20M%C3%BCller",)"
        R"("headers":{"Authorization":"Basic <redacted>","Host":"10.0.0.5",)"
        "\"X-Odd\":\"quote\\\" back\\\\slash\\ttab\\u0001 \xC3\xBC\"},"
        R"("body_size":0,"auth_user":"admin","auth":"ok"})"
        "\n");
}

TEST(SimRequestLog, CredentialHeadersAreRedactedWhateverTheirCase) {
    for (const char* name : {"authorization", "AUTHORIZATION", "Proxy-Authorization"}) {
        const RequestRecord record{"POST", "/man.cgi",        "", {{name, "Basic c2VjcmV0"}}, 12,
                                   "",     AuthOutcome::Wrong};
        const std::string line = FormatRequestLogLine(record);
        // Absence alone would also hold if the header were dropped, so the next check asks for the
        // placeholder.
        EXPECT_EQ(line.find("c2VjcmV0"), std::string::npos) << name;
        EXPECT_NE(line.find("\"Basic <redacted>\""), std::string::npos) << name;
        EXPECT_NE(line.find(R"("body_size":12,"auth_user":"","auth":"wrong")"), std::string::npos) << name;
    }
}

TEST(SimRequestLog, PasswordsInTheQueryAreRedacted) {
    // Names are matched whole, so my_password1 keeps its value. An empty value stays empty rather
    // than being replaced, and a bare password1 without an equals sign has nothing to hide.
    const struct {
        std::string query;
        std::string logged;
    } cases[] = {
        {"type=auth_apply&TF_password=n3w&TF_passwordl=n3w",
         "type=auth_apply&TF_password=<redacted>&TF_passwordl=<redacted>"},
        {"type=nas_mod&folder=music&password1=a%26b&password2=a%26b",
         "type=nas_mod&folder=music&password1=<redacted>&password2=<redacted>"},
        {"type=ftps_user_add&Account=anna&Account_passwd=pw&ftp_att=W",
         "type=ftps_user_add&Account=anna&Account_passwd=<redacted>&ftp_att=W"},
        {"type=nas_mod&folder=music&password1=&password2=",
         "type=nas_mod&folder=music&password1=&password2="},
        {"type=x&my_password1=keep&password1", "type=x&my_password1=keep&password1"},
    };
    for (const auto& [query, logged] : cases) {
        const RequestRecord record{"GET", "/nas.cgi", query, {}, 0, "admin", AuthOutcome::Ok};
        // The quotes on both sides pin the whole query: text left before or after the expected
        // part would break the match.
        EXPECT_NE(FormatRequestLogLine(record).find("\"query\":\"" + logged + "\""), std::string::npos)
            << query;
    }
}

// The box decodes a parameter's name before it reads it, so every spelling of a password's name
// is a password: each is logged with its name as received and its value redacted.
TEST(SimRequestLog, PasswordsUnderEncodedNamesAreRedacted) {
    // %61 is a, %54 is T and %5F is the underscore, with hex digits in either case. In the last
    // row the decoded names end in a blank or a zero byte, or hold %2w, which is no escape, so the
    // values stay.
    const struct {
        std::string query;
        std::string logged;
    } cases[] = {
        {"TF_p%61ssword=n3w", "TF_p%61ssword=<redacted>"},
        {"%54F_password=n3w&TF%5Fpasswordl=n3w", "%54F_password=<redacted>&TF%5Fpasswordl=<redacted>"},
        {"%70%61%73%73%77%6f%72%64%31=a&%70%61%73%73%77%6F%72%64%32=a",
         "%70%61%73%73%77%6f%72%64%31=<redacted>"
         "&%70%61%73%73%77%6F%72%64%32=<redacted>"},
        {"Account%5fpasswd=pw&Account=anna", "Account%5fpasswd=<redacted>&Account=anna"},
        {"password1=a+b&password2=%61", "password1=<redacted>&password2=<redacted>"},
        // Names that decode to another name are not a password's to the box either.
        {"password1+=a&TF_password%00=b&TF_pass%2word=c", "password1+=a&TF_password%00=b&TF_pass%2word=c"},
    };
    for (const auto& [query, logged] : cases) {
        const RequestRecord record{"GET", "/man.cgi", query, {}, 0, "admin", AuthOutcome::Ok};
        EXPECT_NE(FormatRequestLogLine(record).find("\"query\":\"" + logged + "\""), std::string::npos)
            << query;
    }
}

TEST(SimRequestLog, NoAuthorizationIsLoggedAsNone) {
    const RequestRecord record{"GET", "/", "", {}, 0, "", AuthOutcome::None};
    // Without headers or a user the keys still appear, with an empty object and an empty string.
    EXPECT_EQ(
        FormatRequestLogLine(record),
        R"({"method":"GET","path":"/","query":"","headers":{},"body_size":0,"auth_user":"","auth":"none"})"
        "\n");
}

TEST(SimRequestLog, ProtocolVersionEndsTheLineWhenKnown) {
    // The trailing 3 and "ab" are the image's size and hash. The whole-line tests above leave
    // these and the version unset and expect no such keys at all.
    RequestRecord record{"POST", "/man.cgi", "", {}, 3, "admin", AuthOutcome::Ok, 3, "ab"};
    record.version = "HTTP/1.0";
    EXPECT_EQ(
        FormatRequestLogLine(record),
        R"({"method":"POST","path":"/man.cgi","query":"","headers":{},"body_size":3,"auth_user":"admin",)"
        R"("auth":"ok","image_size":3,"image_sha256":"ab","version":"HTTP/1.0"})"
        "\n");
}

} // namespace
} // namespace tessel::sim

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
        EXPECT_EQ(line.find("c2VjcmV0"), std::string::npos) << name;
        EXPECT_NE(line.find("\"Basic <redacted>\""), std::string::npos) << name;
        EXPECT_NE(line.find(R"("body_size":12,"auth_user":"","auth":"wrong")"), std::string::npos) << name;
    }
}

TEST(SimRequestLog, PasswordsInTheQueryAreRedacted) {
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
        EXPECT_NE(FormatRequestLogLine(record).find("\"query\":\"" + logged + "\""), std::string::npos)
            << query;
    }
}

TEST(SimRequestLog, NoAuthorizationIsLoggedAsNone) {
    const RequestRecord record{"GET", "/", "", {}, 0, "", AuthOutcome::None};
    EXPECT_EQ(
        FormatRequestLogLine(record),
        R"({"method":"GET","path":"/","query":"","headers":{},"body_size":0,"auth_user":"","auth":"none"})"
        "\n");
}

} // namespace
} // namespace tessel::sim

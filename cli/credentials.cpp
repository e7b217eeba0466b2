#include "cli/credentials.h"

#include "cli/password_source.h"

namespace tessel::cli {

const std::set<std::string> CredentialOptions = {"--user"};
const std::set<std::string> CredentialFlags = {"--password-stdin"};

namespace {
constexpr const char* DefaultUser = "admin";
} // namespace

DeviceCredentials CredentialsFrom(const Arguments& arguments) {
    const std::string address = arguments.required(0, "ADDRESS");
    const std::string user = arguments.option("--user", DefaultUser);
    return DeviceCredentials{address, user, ReadPassword(arguments.flag("--password-stdin"))};
}

} // namespace tessel::cli

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/credentials.h"
#include "cli/json_text.h"
#include "cli/state_listing.h"
#include "net/login_check.h"
#include "net/state_page.h"

#include <cstdio>
#include <iostream>

namespace tessel::cli {
namespace {

const char* LoginMessage(LoginResult result) {
    switch (result) {
    case LoginResult::Accepted:
        return "login accepted";
    case LoginResult::Refused:
        return "login refused: check the user name and password";
    case LoginResult::OtherStatus:
        return "the box answered with an unexpected status";
    case LoginResult::NoAnswer:
        return "no answer from the box";
    }
    return "";
}

} // namespace

int RunLogin(const std::vector<std::string>& words) {
    const Arguments arguments(words, CredentialOptions, CredentialFlags);
    const DeviceCredentials credentials = CredentialsFrom(arguments);
    const LoginResult result = CheckDeviceLogin(credentials);
    std::printf("%s: %s\n", credentials.address.c_str(), LoginMessage(result));
    return static_cast<int>(result);
}

int RunState(const std::vector<std::string>& words) {
    std::set<std::string> flags = CredentialFlags;
    flags.insert({"--json", "--show-secrets"});
    const Arguments arguments(words, CredentialOptions, flags);
    const DeviceCredentials credentials = CredentialsFrom(arguments);
    bool failed = false;
    const std::string page = ReadUtilityPage(credentials, [&failed] { failed = true; });
    if (failed) {
        std::fprintf(stderr, "%s: Connection Fail (the state page could not be read)\n",
                     credentials.address.c_str());
        return 3;
    }
    const std::vector<std::string> keys(arguments.positional().begin() + 1, arguments.positional().end());
    const StateEntries entries = ReadStateEntries(page, keys, arguments.flag("--show-secrets"));
    if (arguments.flag("--json")) {
        std::cout << JsonObject(entries) << "\n";
    } else {
        for (const auto& [key, value] : entries)
            std::cout << key << "=" << value << "\n";
    }
    return 0;
}

} // namespace tessel::cli

#pragma once

#include "cli/arguments.h"
#include "net/state_page.h"

#include <set>
#include <string>

namespace tessel::cli {

// The options every command that logs in to a box takes.
extern const std::set<std::string> CredentialOptions;
extern const std::set<std::string> CredentialFlags;

// The box (first word), the user (--user, admin by default) and the password (see ReadPassword).
DeviceCredentials CredentialsFrom(const Arguments& arguments);

} // namespace tessel::cli

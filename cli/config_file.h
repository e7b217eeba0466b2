#pragma once

#include "platform/user_folders.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::cli {

// The user of a box when neither the command line, the box's entry, TESSEL_USER nor the file
// names one.
constexpr const char* DefaultUser = "admin";

// The longest whole command: --timeout, and the file's timeout, at most a day.
constexpr int LongestTimeoutSeconds = 24 * 3600;

// A box the user named in the config file, so commands take its name where they take an address.
struct NamedBox {
    std::string name;
    std::string address;
    std::optional<std::string> user;
};

// The user's settings for tessel: defaults and named boxes. Never a password: those come from a
// prompt, standard input or TESSEL_PASSWORD only.
struct CliConfig {
    std::optional<std::string> user;
    std::optional<unsigned> timeoutSeconds;
    std::vector<NamedBox> boxes;

    const NamedBox* box(std::string_view name) const;
};

// A config file tessel cannot take, with where and why.
class ConfigError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The config file's text, TOML:
//     user = "admin"           # the user of every box without a user of its own
//     timeout = 60             # as --timeout, when it is not given
//     [box.office]
//     address = "192.168.1.20"
//     user = "operator"
// Keys it does not know are refused, so a typo is told instead of quietly ignored; a key named
// like a password is refused with the reason.
CliConfig ParseConfig(std::string_view text);

// Where the file is: tessel.toml in the user's settings folder (UserSettingsFolder); none when the
// environment names no such folder.
std::optional<std::string> ConfigPath(const EnvironmentLookup& variable);

// The file at the path, parsed; an empty config when there is no file there.
CliConfig LoadConfig(const std::string& path);

} // namespace tessel::cli

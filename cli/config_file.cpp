#include "cli/config_file.h"

#include "core/console/status_rules.h"
#include "platform/file_bytes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

// Both settings must stand before the include, since the header reads them while it is being
// preprocessed.
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace tessel::cli {
namespace {

std::string Where(const toml::node& node) {
    return "line " + std::to_string(node.source().begin.line) + ": ";
}

[[noreturn]] void Reject(const toml::node& node, const std::string& why) {
    throw ConfigError(Where(node) + why);
}

// Matches anywhere in the key and in either case, so "FtpPass" counts and so does "compass". That
// breadth costs little: only keys already unknown come here, and a match changes just the message.
bool LooksLikeAPassword(std::string_view key) {
    std::string lower(key);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("pass") != std::string::npos || lower.find("secret") != std::string::npos;
}

void RefuseUnknownKey(std::string_view key, const toml::node& node) {
    if (LooksLikeAPassword(key))
        Reject(node, "'" + std::string(key) +
                         "': passwords are never kept in the file; give them at the prompt, with "
                         "--password-stdin or in TESSEL_PASSWORD");
    Reject(node, "unknown key '" + std::string(key) + "'");
}

std::string Text(const toml::node& node, std::string_view key) {
    const std::optional<std::string> text = node.value<std::string>();
    if (!text || !node.is_string())
        Reject(node, "'" + std::string(key) + "' takes a text in double quotes");
    return *text;
}

// A name a command line can carry as the box's word: letters, digits, '-' and '_', and no address.
bool IsBoxName(std::string_view name) {
    return !name.empty() && !IsDottedAddress(name) &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

NamedBox ReadBox(std::string_view name, const toml::node& node) {
    const toml::table* table = node.as_table();
    if (!table)
        Reject(node, "box '" + std::string(name) + "' must be a table: [box." + std::string(name) + "]");
    if (!IsBoxName(name))
        Reject(node,
               "box name '" + std::string(name) + "': letters, digits, '-' and '_' only, and no address");
    NamedBox box{std::string(name), {}, {}};
    for (const auto& [key, value] : *table) {
        if (key == "address")
            box.address = Text(value, key.str());
        else if (key == "user")
            box.user = Text(value, key.str());
        else
            RefuseUnknownKey(key.str(), value);
    }
    if (!IsDottedAddress(box.address))
        Reject(node, "box '" + box.name +
                         "' needs an address of four numbers from 0 to 255: address = \"192.168.1.20\"");
    return box;
}

} // namespace

// The name must match exactly, case included. The pointer leads into boxes, so it holds only while
// this config lives and its boxes are not changed.
const NamedBox* CliConfig::box(std::string_view name) const {
    const auto found =
        std::find_if(boxes.begin(), boxes.end(), [name](const NamedBox& box) { return box.name == name; });
    return found == boxes.end() ? nullptr : &*found;
}

CliConfig ParseConfig(std::string_view text) {
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        throw ConfigError("line " + std::to_string(error.source().begin.line) + ": " +
                          std::string(error.description()));
    }
    CliConfig config;
    for (const auto& [key, value] : root) {
        if (key == "user") {
            config.user = Text(value, key.str());
        } else if (key == "timeout") {
            const std::optional<int64_t> seconds = value.value<int64_t>();
            if (!value.is_integer() || !seconds || *seconds < 1 || *seconds > LongestTimeoutSeconds)
                Reject(value,
                       "'timeout' takes whole seconds from 1 to " + std::to_string(LongestTimeoutSeconds));
            config.timeoutSeconds = unsigned(*seconds);
        } else if (key == "box") {
            const toml::table* boxes = value.as_table();
            if (!boxes)
                Reject(value, "'box' holds the named boxes: [box.NAME]");
            for (const auto& [name, box] : *boxes)
                config.boxes.push_back(ReadBox(name.str(), box));
        } else {
            RefuseUnknownKey(key.str(), value);
        }
    }
    return config;
}

std::optional<std::string> ConfigPath(const EnvironmentLookup& variable) {
    const std::optional<std::filesystem::path> folder = UserSettingsFolder(variable);
    if (!folder)
        return std::nullopt;
    return PathText(*folder / "tessel.toml");
}

CliConfig LoadConfig(const std::string& path) {
    const std::optional<std::string> text = ReadFileBytes(PathFromText(path));
    if (!text) {
        if (std::filesystem::exists(PathFromText(path)))
            throw ConfigError(path + ": cannot be read");
        return {};
    }
    try {
        return ParseConfig(*text);
    } catch (const ConfigError& error) {
        throw ConfigError(path + ": " + error.what());
    }
}

} // namespace tessel::cli

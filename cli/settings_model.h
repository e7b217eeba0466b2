#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tessel::cli {

// A setting's value as the settings file writes it: a switch, a whole number, a text or a list of
// texts.
using SettingValue = std::variant<bool, std::int64_t, std::string, std::vector<std::string>>;

// Where a setting is. table is the file's table ("names", "ftp", "folder", ...); for a folder or an
// FTP account, item is its name as the file writes it (invalid UTF-8 bytes of the box's name
// replaced by U+FFFD). The item's key "" stands for the item itself, true when it is there.
struct SettingName {
    std::string table;
    std::string item;
    std::string key;
    auto operator<=>(const SettingName&) const = default;
};

struct Setting {
    SettingName name;
    SettingValue value;
};

// The settings of a box, or those a file names, in the order the file writes them. A file may
// name only some: only those are compared. An item table (folder, ftp_account) that the file has
// at all is the box's whole list: a box's item that it lacks differs.
struct BoxSettings {
    std::vector<Setting> settings;
    std::set<std::string> wholeLists;

    const SettingValue* find(const SettingName& name) const;
};

// A setting the box does not have as the file has it: the file's value, and the box's (none when
// the box reports no such setting; false for an item the box lacks).
struct SettingDifference {
    SettingName name;
    SettingValue file;
    std::optional<SettingValue> box;
};

// Every setting of the file whose value the box does not have, in the file's order; then the items
// of the box that a list the file holds whole lacks (file false, box true). The settings of an
// item the box lacks are not listed: the item's own difference says it all.
std::vector<SettingDifference> DiffSettings(const BoxSettings& file, const BoxSettings& box);

// Whether the setting is a password: its values are compared but never shown.
bool IsSecretSetting(const SettingName& name);

// The setting as a person reads it: names.host, folder "PUBLIC".shared, folder "MEDIA".
std::string SettingText(const SettingName& name);

// The value in the file's notation: true, 30, "PUBLIC", ["PUBLIC", "music"]; an item's own value
// as present or absent.
std::string SettingValueText(const SettingName& name, const SettingValue& value);

// A text in a TOML basic string: in double quotes, with '"', '\' and control characters escaped.
std::string QuotedText(const std::string& text);

// "names.host: file "NAS-OFFICE", box "NAS-SPARE"": a line per difference, a password's values not
// shown.
std::string DifferencesText(const std::vector<SettingDifference>& differences);

} // namespace tessel::cli

/*
 * Compares the settings a file names with those of a box, and puts settings, values and
 * differences into words. DiffSettings finds the differences by looking each setting up by its
 * full name, and DifferencesText makes a line of each. An item, such as a folder, is itself a
 * setting with an empty key, and the compare leans on that to treat a missing item as one
 * difference. QuotedText and SettingValueText also serve the writer of the settings file.
 */
#include "cli/settings_model.h"

#include <algorithm>
#include <cstdio>

namespace tessel::cli {

// Searches from the start and returns the first match. The pointer goes into settings and holds
// only until that vector changes.
const SettingValue* BoxSettings::find(const SettingName& name) const {
    const auto found = std::find_if(settings.begin(), settings.end(),
                                    [&name](const Setting& setting) { return setting.name == name; });
    return found == settings.end() ? nullptr : &found->value;
}

namespace {

bool IsItem(const SettingName& name) {
    return !name.item.empty() && name.key.empty();
}

// Whether the box has the item the setting belongs to; a setting of no item always has a place.
bool BoxHasItemOf(const SettingName& name, const BoxSettings& box) {
    // The item's own setting passes as well; otherwise a missing item would be skipped and never
    // told.
    if (name.item.empty() || name.key.empty())
        return true;
    const SettingValue* item = box.find({name.table, name.item, ""});
    return item != nullptr && *item == SettingValue(true);
}

} // namespace

std::vector<SettingDifference> DiffSettings(const BoxSettings& file, const BoxSettings& box) {
    std::vector<SettingDifference> differences;
    for (const Setting& setting : file.settings) {
        if (!BoxHasItemOf(setting.name, box))
            continue;
        const SettingValue* boxValue = box.find(setting.name);
        // Values are equal only when both kind and content are, and lists of texts only in the
        // same order.
        if (boxValue != nullptr && *boxValue == setting.value)
            continue;
        // Stays empty for a key the box does not report, shown as "(none)". If the file has the
        // folder MEDIA and the box does not, the item gives "file present, box absent", and its
        // shared key was skipped above.
        std::optional<SettingValue> shown;
        if (boxValue != nullptr)
            shown = *boxValue;
        else if (IsItem(setting.name))
            shown = false;
        differences.push_back({setting.name, setting.value, shown});
    }
    // The other direction, for lists the file holds whole. Without any folder table in the file,
    // the box's folders are passed over.
    for (const Setting& setting : box.settings) {
        if (IsItem(setting.name) && file.wholeLists.contains(setting.name.table) &&
            file.find(setting.name) == nullptr)
            differences.push_back({setting.name, false, setting.value});
    }
    return differences;
}

bool IsSecretSetting(const SettingName& name) {
    // Goes by the key alone, so it covers folders and FTP accounts alike. A secret under another
    // key would be written and shown unless it is added here.
    return name.key == "password";
}

std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters. As unsigned they pass unchanged, which keeps UTF-8 text whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted.append(1, '\\').append(1, c);
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(byte));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string SettingText(const SettingName& name) {
    std::string text = name.table;
    if (!name.item.empty())
        text += " " + QuotedText(name.item);
    if (!name.key.empty())
        text += "." + name.key;
    return text;
}

namespace {

// Needs an overload for each alternative of SettingValue, as std::visit calls the one that fits.
struct ValueWriter {
    std::string operator()(bool on) const { return on ? "true" : "false"; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(const std::string& text) const { return QuotedText(text); }
    std::string operator()(const std::vector<std::string>& texts) const {
        std::string list = "[";
        for (const std::string& text : texts)
            list += (list.size() > 1 ? ", " : "") + QuotedText(text);
        return list + "]";
    }
};

} // namespace

std::string SettingValueText(const SettingName& name, const SettingValue& value) {
    if (IsItem(name))
        return value == SettingValue(true) ? "present" : "absent";
    return std::visit(ValueWriter{}, value);
}

std::string DifferencesText(const std::vector<SettingDifference>& differences) {
    std::string text;
    for (const SettingDifference& difference : differences) {
        text += SettingText(difference.name) + ": ";
        // Asked before any value is turned into text, so that no password reaches the line.
        if (IsSecretSetting(difference.name))
            text += "the file's and the box's differ (passwords are not shown)";
        else
            text += "file " + SettingValueText(difference.name, difference.file) + ", box " +
                    (difference.box ? SettingValueText(difference.name, *difference.box) : "(none)");
        text += "\n";
    }
    return text;
}

} // namespace tessel::cli

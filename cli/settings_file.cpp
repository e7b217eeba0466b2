/*
 * Turns the text of a settings file into BoxSettings and back again, with one description of the
 * format, Tables and Keys, steering both directions. For reading, toml++ parses the text, then
 * SettingsReader checks each key against that description, collects the settings with their
 * positions and puts them in file order. For writing, SettingsWriter goes through the settings in
 * the order given and builds the text by hand, taking headers and comments from the same
 * description. Reader and writer gather state in their members, so a new one is made for each
 * text.
 */
#include "cli/settings_file.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

// Both macros must stand before the include, as they choose how toml++ is compiled. Its formatters
// can be off because SettingsWriter builds the text itself.
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

namespace tessel::cli {
namespace {

// The kinds match the alternatives of SettingValue. A new kind needs a case in KindWords and in
// ValueOf.
enum class ValueKind { Switch, Number, Text, TextList };

// A key of the format: where it is, what it takes, and the comment the saved file gives it.
struct FormatKey {
    const char* table;
    const char* key;
    ValueKind kind;
    // When empty, the writer puts no comment line above the key.
    const char* comment;
};

// A table of the format: one table, or a list of items ([[folder]]) each named by its name key.
struct FormatTable {
    const char* name;
    bool items;
    const char* comment;
    // For a list the box has nothing in, written as an empty list above every table.
    const char* emptyComment = "";
};

// The count must equal the number of rows: a row too many does not compile, and a row too few
// leaves one with a null name, which TableOf would compare as text. The same goes for Keys.
constexpr std::array<FormatTable, 8> Tables{{
    {"names", false, "The names the box has on the network."},
    {"time", false, "Date and time: where the clock is set from (the clock itself is not saved)."},
    {"dhcp_server", false, "The box's DHCP server, which gives addresses to the LAN."},
    {"language", false, "The language of the box's own pages."},
    {"disk", false, "The disk."},
    {"ftp", false, "The FTP server and its anonymous access."},
    {"folder", true,
     "The folders on the disk and which are shared: the whole list (a folder the box has and the\n"
     "file does not differs). Share passwords cannot be read from a box and are never saved; a\n"
     "password = \"...\" written here by hand is kept for the box.",
     "No folders on the disk: a box with one differs."},
    {"ftp_account", true, "The FTP accounts: the whole list, as the folders.",
     "No FTP accounts: a box with one differs. Each would be a [[ftp_account]] table at the end."},
}};

// A row is found by table and key together, since a key such as enabled stands in dhcp_server, ftp
// and ftp_account alike. An item's name has no row here, because it becomes the item's own
// setting.
constexpr std::array<FormatKey, 18> Keys{{
    {"names", "host", ValueKind::Text, "at most 15 characters"},
    {"names", "group", ValueKind::Text, "the workgroup, at most 15 characters"},
    {"time", "sntp", ValueKind::Switch, "set the clock from the time server"},
    {"time", "server", ValueKind::Text, "one of the box's listed servers, or any other name"},
    {"time", "zone", ValueKind::Number, "hours from UTC, -12 to 12"},
    {"dhcp_server", "enabled", ValueKind::Switch, ""},
    {"language", "name", ValueKind::Text, "as the box's list names it (tessel state ADDRESS lang_list)"},
    {"disk", "sleep_minutes", ValueKind::Number, "minutes without use before the disk sleeps; 0: never"},
    {"ftp", "enabled", ValueKind::Switch, ""},
    {"ftp", "port", ValueKind::Number, ""},
    {"ftp", "anonymous", ValueKind::Switch, "anonymous users may log in"},
    {"ftp", "anonymous_read_only", ValueKind::Switch, ""},
    {"ftp", "anonymous_home", ValueKind::Text, "the folder anonymous users start in"},
    {"folder", "shared", ValueKind::Switch, ""},
    {"folder", "password", ValueKind::Text, ""},
    {"ftp_account", "enabled", ValueKind::Switch, ""},
    {"ftp_account", "read_only", ValueKind::Switch, ""},
    {"ftp_account", "folders", ValueKind::TextList, "the folders the account reaches"},
}};
// Keys that are written only when the account passwords are saved.
constexpr FormatKey AccountPassword{"ftp_account", "password", ValueKind::Text,
                                    "saved with --with-secrets: keep this file to yourself"};

constexpr const char* ItemNameKey = "name";
constexpr const char* FormatKeyName = "format";

// The result points into the constant array and stays valid for the whole run. Null means an
// unknown name, which the reader turns into a refusal.
const FormatTable* TableOf(std::string_view name) {
    const auto found = std::find_if(Tables.begin(), Tables.end(),
                                    [name](const FormatTable& table) { return table.name == name; });
    return found == Tables.end() ? nullptr : &*found;
}

const FormatKey* KeyOf(std::string_view table, std::string_view key) {
    // The account password is not in Keys, so it needs its own check; without it the reader would
    // refuse a file that was saved with the account passwords.
    if (table == AccountPassword.table && key == AccountPassword.key)
        return &AccountPassword;
    const auto found = std::find_if(Keys.begin(), Keys.end(), [&](const FormatKey& known) {
        return known.table == table && known.key == key;
    });
    return found == Keys.end() ? nullptr : &*found;
}

// ---- Reading

using Position = std::pair<toml::source_index, toml::source_index>;

std::string Where(const toml::source_region& source) {
    return "line " + std::to_string(source.begin.line) + ", column " + std::to_string(source.begin.column) +
           ": ";
}

// As it never returns, ValueOf may end in a call to it, and the readers may use a pointer right
// after the null check that rejects.
[[noreturn]] void Reject(const toml::node& node, const std::string& why) {
    throw SettingsFileError(Where(node.source()) + why);
}

// At the key itself, where a typo is.
[[noreturn]] void RejectKey(const toml::key& key, const std::string& where) {
    throw SettingsFileError(Where(key.source()) + "unknown key '" + std::string(key.str()) + "'" + where);
}

const char* KindWords(ValueKind kind) {
    switch (kind) {
    case ValueKind::Switch:
        return "true or false";
    case ValueKind::Number:
        return "a whole number";
    case ValueKind::Text:
        return "a text in double quotes";
    case ValueKind::TextList:
        return "a list of texts: [\"PUBLIC\", \"music\"]";
    }
    // Not reached for the kinds above; it only gives the function an end that returns.
    return "";
}

// Nothing is converted, so the node must be of the key's own kind. For disk.sleep_minutes, 30 is
// taken, while 30.0 and "30" leave the switch by its break and are refused at the end with
// "'disk.sleep_minutes' takes a whole number".
SettingValue ValueOf(const toml::node& node, const FormatKey& key, const std::string& where) {
    switch (key.kind) {
    case ValueKind::Switch:
        if (const auto* on = node.as_boolean())
            return on->get();
        break;
    case ValueKind::Number:
        if (const auto* number = node.as_integer())
            return number->get();
        break;
    case ValueKind::Text:
        if (const auto* text = node.as_string())
            return text->get();
        break;
    case ValueKind::TextList:
        if (const auto* list = node.as_array()) {
            std::vector<std::string> texts;
            // A wrong element is refused at its own position, not at the start of the list. An
            // empty list is a valid value.
            for (const toml::node& element : *list) {
                const auto* text = element.as_string();
                if (text == nullptr)
                    Reject(element, "'" + where + "' takes " + KindWords(key.kind));
                texts.push_back(text->get());
            }
            return texts;
        }
        break;
    }
    Reject(node, "'" + where + "' takes " + KindWords(key.kind));
}

class SettingsReader {
  public:
    BoxSettings read(const toml::table& root) {
        // The format is checked before any other key, so that a file of another format is refused
        // for its version and not for some key this one does not know.
        const toml::node* format = root.get(FormatKeyName);
        // A key that is not there has no position, so the start of the file is given.
        if (format == nullptr)
            throw SettingsFileError("line 1, column 1: no format = " + std::to_string(SettingsFormatVersion) +
                                    ": not a file of tessel settings save");
        const auto* version = format->as_integer();
        // A version that is no integer, such as "1" in quotes, gives null here and is told as
        // "format ?".
        if (version == nullptr || version->get() != SettingsFormatVersion)
            Reject(*format, "format " + std::string(version ? std::to_string(version->get()) : "?") +
                                " is not one this tessel reads (it reads format " +
                                std::to_string(SettingsFormatVersion) + ")");
        for (const auto& [key, node] : root) {
            if (key.str() == FormatKeyName)
                continue;
            const FormatTable* table = TableOf(key.str());
            if (table == nullptr)
                RejectKey(key, "");
            if (table->items)
                readItems(*table, node);
            else
                readTable(*table, node);
        }
        std::stable_sort(m_read.begin(), m_read.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        BoxSettings settings;
        for (auto& [position, setting] : m_read)
            settings.settings.push_back(std::move(setting));
        settings.wholeLists = std::move(m_wholeLists);
        return settings;
    }

  private:
    // The position is that of the value and serves only the sort in read.
    void add(const toml::node& node, SettingName name, SettingValue value) {
        const toml::source_position begin = node.source().begin;
        m_read.push_back({{begin.line, begin.column}, {std::move(name), std::move(value)}});
    }

    // For a plain table item is empty; for a list it is the item's name. where only words a
    // refusal, such as [names] or [[folder]] "PUBLIC".
    void readKeys(const FormatTable& table, const toml::table& keys, const std::string& item,
                  const std::string& where) {
        for (const auto& [key, node] : keys) {
            // readItems has already checked the name and added it as the item's own setting; here
            // it would be refused as unknown.
            if (table.items && key.str() == ItemNameKey)
                continue;
            const FormatKey* known = KeyOf(table.name, key.str());
            if (known == nullptr)
                RejectKey(key, " in " + where);
            // With shared = true under the folder PUBLIC, this adds the name {"folder", "PUBLIC",
            // "shared"} with the value true, and a value of the wrong kind is told as
            // folder.shared.
            add(node, {table.name, item, known->key},
                ValueOf(node, *known, std::string(table.name) + "." + known->key));
        }
    }

    void readTable(const FormatTable& table, const toml::node& node) {
        const toml::table* keys = node.as_table();
        if (keys == nullptr)
            Reject(node, "'" + std::string(table.name) + "' is a table: [" + table.name + "]");
        readKeys(table, *keys, "", "[" + std::string(table.name) + "]");
    }

    void readItems(const FormatTable& table, const toml::node& node) {
        const std::string header = "[[" + std::string(table.name) + "]]";
        // A header in single brackets, [folder], makes a table instead of an array and is refused
        // below.
        const toml::array* items = node.as_array();
        if (items == nullptr)
            Reject(node, "'" + std::string(table.name) + "' is a list of tables: " + header);
        // Noted before the loop, so that folder = [] counts as a whole list too: it yields no
        // setting, yet a box with any folder then differs.
        m_wholeLists.insert(table.name);
        std::vector<std::string> names;
        for (const toml::node& element : *items) {
            const toml::table* keys = element.as_table();
            if (keys == nullptr)
                Reject(element, "each of '" + std::string(table.name) + "' is a table: " + header);
            const toml::node* nameNode = keys->get(ItemNameKey);
            const auto* name = nameNode ? nameNode->as_string() : nullptr;
            if (name == nullptr || name->get().empty())
                Reject(element, header + " needs its name: name = \"...\"");
            // Names are compared byte for byte. A second item of the same name would give two
            // settings with equal names, of which BoxSettings::find returns only the first.
            if (std::find(names.begin(), names.end(), name->get()) != names.end())
                Reject(*nameNode, "a second " + header + " named " + QuotedText(name->get()));
            names.push_back(name->get());
            // The empty key marks the item itself. DiffSettings needs this setting to tell whether
            // a whole item is there.
            add(*nameNode, {table.name, name->get(), ""}, true);
            readKeys(table, *keys, name->get(), header + " " + QuotedText(name->get()));
        }
    }

    // Holds the settings in the order toml++ gives them until read sorts them.
    std::vector<std::pair<Position, Setting>> m_read;
    std::set<std::string> m_wholeLists;
};

// ---- Writing

constexpr const char* FileHead =
    "# Settings of a Tessel box, as `tessel settings save` read them (see `man tessel`, SETTINGS FILE).\n"
    "# `tessel settings diff FILE ADDRESS...` tells how boxes differ from it. Edit any value; remove\n"
    "# a key or a whole table to leave that setting out of every compare. Never here: the box's address\n"
    "# and IP configuration, the administrator password, and passwords unless saved with --with-secrets.\n";

// Puts "# " before each line of the comment: "a\nb" becomes "# a" and "# b", each with its line
// end. An empty comment writes nothing.
void WriteComment(std::string& out, const char* comment) {
    std::string_view rest = comment;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        out.append("# ").append(rest.substr(0, end)).append("\n");
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

class SettingsWriter {
  public:
    explicit SettingsWriter(bool withSecrets) : m_withSecrets(withSecrets) {}

    // The settings of a plain table must stand together, and an item's own setting must come right
    // before its keys. Headers are written only as the settings arrive, so a key out of place
    // would land under the header written last.
    std::string write(const BoxSettings& box) {
        m_out = FileHead;
        // Must come before any header, as TOML counts a key after a header to that table, and the
        // reader looks for format at the top.
        m_out += "format = " + std::to_string(SettingsFormatVersion) + "\n";
        // An empty list must stand before every table, where TOML keeps the file's top keys.
        for (const FormatTable& table : Tables) {
            // A list that is not held whole is left out altogether: writing it as empty would
            // claim that the box has no items.
            if (!table.items || !box.wholeLists.contains(table.name))
                continue;
            const bool any =
                std::any_of(box.settings.begin(), box.settings.end(),
                            [&](const Setting& setting) { return setting.name.table == table.name; });
            if (!any) {
                m_out += "\n";
                WriteComment(m_out, table.emptyComment);
                m_out += std::string(table.name) + " = []\n";
                m_commented.insert(table.name);
            }
        }
        for (const Setting& setting : box.settings)
            write(setting);
        return m_out;
    }

  private:
    // For names.host, the first of its table, this writes a blank line, the table's comment,
    // [names] and then the key; names.group adds only its key. A folder's own setting writes
    // [[folder]] and its name, and nothing more.
    void write(const Setting& setting) {
        const SettingName& name = setting.name;
        // The table and the key must be ones that Tables and KeyOf know, since both pointers are
        // used without a check.
        const FormatTable* table = TableOf(name.table);
        const bool firstOfTable = !m_commented.contains(name.table);
        // Each item needs its own header, while a plain table may have only one, because TOML
        // refuses a table defined twice.
        if (name.key.empty() || (!table->items && firstOfTable)) {
            m_out += "\n";
            if (firstOfTable)
                WriteComment(m_out, table->comment);
            m_out += table->items
                         ? "[[" + name.table + "]]\n" + ItemNameKey + " = " + QuotedText(name.item) + "\n"
                         : "[" + name.table + "]\n";
            m_commented.insert(name.table);
            // The name line written with the header already stands for the item. The first setting
            // of a plain table goes on to write its key.
            if (name.key.empty())
                return;
        }
        const FormatKey* key = KeyOf(name.table, name.key);
        // Checked before the key's comment is written, so that neither appears. A file without the
        // key leaves the password out of the compare.
        if (IsSecretSetting(name) && !m_withSecrets)
            return;
        // An item table's keys are told once, in its first item.
        const std::string commentKey = name.table + "." + name.key;
        if (*key->comment != '\0' && !m_keysCommented.contains(commentKey)) {
            WriteComment(m_out, key->comment);
            m_keysCommented.insert(commentKey);
        }
        m_out += name.key + " = " + SettingValueText(name, setting.value) + "\n";
    }

    bool m_withSecrets;
    std::string m_out;
    // Tables whose comment has been written; for a plain table this also means that its header
    // stands.
    std::set<std::string> m_commented;
    // Holds table and key joined, such as "ftp.enabled", so that the same key in another table
    // still gets its own comment.
    std::set<std::string> m_keysCommented;
};

} // namespace

BoxSettings ParseSettingsFile(std::string_view text) {
    toml::table root;
    try {
        root = toml::parse(text);
    } catch (const toml::parse_error& error) {
        throw SettingsFileError(Where(error.source()) + std::string(error.description()));
    }
    return SettingsReader().read(root);
}

std::string SettingsFileText(const BoxSettings& box, bool withSecrets) {
    return SettingsWriter(withSecrets).write(box);
}

} // namespace tessel::cli

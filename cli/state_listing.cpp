/*
 * Reads the keys and values out of a box's state page and gives them as a listing, as JSON or as
 * plain rows. ReadStateEntries picks the fields and masks the passwords; the output functions then
 * work only on its StateEntries, so masking is settled before any text is made. The fields are
 * views, either into the page or into the strings the entries hold in copies, so the page must
 * outlive them. Two tables of keys, NamedListKeys and ListKeys, decide which values are taken
 * apart as lists.
 */
#include "cli/state_listing.h"

#include "cli/json_text.h"
#include "cli/plain_text.h"
#include "core/console/disk_rules.h"
#include "core/console/ftp_rules.h"
#include "core/console/status_rules.h"
#include "net/box_state.h"
#include "net/page_values.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessel::cli {
namespace {

// Where the page holds what the windows show only as asterisks: the account password's value and
// each password of the account list, as the console reads them.
std::vector<std::string_view> SecretPlaces(const QuotedValues& values) {
    // The places must be views into the same page as the values, since Masked finds them by
    // address and not by content.
    std::vector<std::string_view> places{values.view(StateKey::FtpAccountPassword)};
    for (const FtpAccountCells& cells : FtpAccountCellsOf(values.view(StateKey::FtpAccountList)))
        places.push_back(cells.passwordPlace);
    return places;
}

// The value, a part of the page, with every byte that lies in one of the places made an asterisk;
// nothing when no place holds a byte of it, as for nearly every value, which is then not copied.
std::optional<std::string> Masked(std::string_view value, const std::vector<std::string_view>& places) {
    std::optional<std::string> masked;
    for (const std::string_view place : places) {
        const char* first = std::max(place.data(), value.data());
        const char* last = std::min(place.data() + place.size(), value.data() + value.size());
        // An empty place hides nothing, and a start at or past the end means that the two do not
        // overlap.
        if (place.empty() || first >= last)
            continue;
        // Copied at the first overlap only; later places are marked in the same copy.
        if (!masked)
            masked.emplace(value);
        // The offsets are counted from the original value, since the copy lies at another address.
        std::fill(masked->begin() + (first - value.data()), masked->begin() + (last - value.data()), '*');
    }
    return masked;
}

// The keys asked for with their values, the keys copied so that the entries need only the page;
// with none asked, every key of the page (those StateKeys lists) in one walk.
std::vector<std::pair<std::string_view, std::string_view>>
UnmaskedFields(const QuotedValues& values, const std::vector<std::string>& keys,
               std::deque<std::string>& copies) {
    if (keys.empty())
        return values.lineKeys();
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    for (const std::string& key : keys) {
        // The view points at the string in the deque, which does not move its elements when it
        // grows at the end. In a vector, growth would leave the earlier views dangling.
        const std::string_view copy = copies.emplace_back(key);
        fields.emplace_back(copy, values.view(copy));
    }
    return fields;
}

using Json = nlohmann::ordered_json;

// Gives [{"name": "PUBLIC"}] for one name and [] for none. Here and in the other JSON readers the
// texts pass through WithInvalidBytesReplaced, because dump throws on invalid UTF-8.
Json NamedEntries(const std::vector<std::string>& names) {
    Json array = Json::array();
    for (const std::string& name : names)
        array.push_back({{"name", WithInvalidBytesReplaced(name)}});
    return array;
}

std::vector<std::string> AccountNames(std::string_view list) {
    std::vector<std::string> names;
    for (FtpAccountRow& row : FtpAccountRows(list))
        names.push_back(std::move(row.name));
    return names;
}

// The keys whose values are lists of folders or accounts, and how the console reads their names.
struct NamedListKey {
    const char* key;
    std::vector<std::string> (*names)(std::string_view value);
};
constexpr NamedListKey NamedListKeys[] = {
    {StateKey::Folders, OptionListValues},    {StateKey::AllowedShares, OptionListValues},
    {StateKey::FtpFolders, OptionListValues}, {StateKey::FtpAccountFolders, FtpAccountFolders},
    {StateKey::FtpAccountList, AccountNames},
};

// The names of the list, none when the key holds no folder or account list (or raw is asked).
std::optional<std::vector<std::string>> ListNames(std::string_view key, std::string_view value,
                                                  ListValues lists) {
    // No value means "not a list", which callers must tell apart from an empty list, returned as a
    // vector without names.
    if (lists == ListValues::Raw)
        return std::nullopt;
    for (const NamedListKey& list : NamedListKeys) {
        if (key == list.key)
            return list.names(value);
    }
    return std::nullopt;
}

Json OptionNames(std::string_view list) {
    return NamedEntries(OptionListValues(list));
}

Json AccountFolderNames(std::string_view list) {
    return NamedEntries(FtpAccountFolders(list));
}

// The password here is whatever the entries hold: asterisks when ReadStateEntries has masked it.
Json Accounts(std::string_view list) {
    Json array = Json::array();
    for (const FtpAccountRow& row : FtpAccountRows(list))
        array.push_back({{"name", WithInvalidBytesReplaced(row.name)},
                         {"password", WithInvalidBytesReplaced(row.password)},
                         {"access", WithInvalidBytesReplaced(row.access)},
                         {"status", WithInvalidBytesReplaced(row.status)}});
    return array;
}

Json Languages(std::string_view list) {
    Json array = Json::array();
    const std::vector<std::string> entries = LanguageEntries(std::string(list));
    // The index counts from 0 in the order of LanguageEntries.
    for (size_t index = 0; index < entries.size(); ++index)
        array.push_back({{"index", index}, {"name", WithInvalidBytesReplaced(entries[index])}});
    return array;
}

Json ScanLines(std::string_view report) {
    // Unlike the other lists, this one holds bare strings, one for each line of the report.
    Json array = Json::array();
    for (const std::string& line : ScanReportLines(report))
        array.push_back(WithInvalidBytesReplaced(line));
    return array;
}

// The keys whose values are lists, and how each is read as the console reads it.
struct ListKey {
    const char* key;
    Json (*read)(std::string_view value);
};
constexpr ListKey ListKeys[] = {
    {StateKey::Folders, OptionNames},      {StateKey::AllowedShares, OptionNames},
    {StateKey::FtpFolders, OptionNames},   {StateKey::FtpAccountFolders, AccountFolderNames},
    {StateKey::FtpAccountList, Accounts},  {StateKey::LanguageList, Languages},
    {StateKey::DiskScanResult, ScanLines},
};

// A key without a row becomes a JSON string, even when its value is a number: 30 comes out as
// "30".
Json JsonValue(std::string_view key, std::string_view value) {
    for (const ListKey& list : ListKeys) {
        if (key == list.key)
            return list.read(value);
    }
    return WithInvalidBytesReplaced(value);
}

} // namespace

bool IsStateKeyName(std::string_view key) {
    // all_of is true for an empty range, so the empty name needs its own check.
    return !key.empty() && std::all_of(key.begin(), key.end(), IsNameCharacter);
}

bool IsKnownStateKey(std::string_view key) {
    // A key added to StateKey counts as unknown until it is listed here too.
    static constexpr const char* Known[] = {StateKey::HostName,
                                            StateKey::GroupName,
                                            StateKey::CurrentTime,
                                            StateKey::Year,
                                            StateKey::Month,
                                            StateKey::Day,
                                            StateKey::Hour,
                                            StateKey::Minute,
                                            StateKey::Second,
                                            StateKey::SntpAuto,
                                            StateKey::TimeServerMode,
                                            StateKey::TimeServer,
                                            StateKey::TimeZone,
                                            StateKey::IpAddress,
                                            StateKey::MacAddress,
                                            StateKey::DhcpServer,
                                            StateKey::FirmwareVersion,
                                            StateKey::DiskId,
                                            StateKey::FreeSize,
                                            StateKey::TotalSize,
                                            StateKey::DefaultLanguage,
                                            StateKey::LanguageList,
                                            StateKey::AddressType,
                                            StateKey::Address,
                                            StateKey::SubnetMask,
                                            StateKey::Gateway,
                                            StateKey::PrimaryDns,
                                            StateKey::SecondaryDns,
                                            StateKey::Folders,
                                            StateKey::AllowedShares,
                                            StateKey::DiskSleep,
                                            StateKey::DiskScanErrors,
                                            StateKey::DiskScanResult,
                                            StateKey::FtpStatus,
                                            StateKey::FtpPort,
                                            StateKey::FtpAnonymous,
                                            StateKey::FtpAnonymousReadOnly,
                                            StateKey::FtpFolders,
                                            StateKey::FtpAnonymousHome,
                                            StateKey::FtpAccount,
                                            StateKey::FtpAccountReadOnly,
                                            StateKey::FtpAccountFolders,
                                            StateKey::FtpAccountPassword,
                                            StateKey::FtpAccountList};
    // With a string_view on one side the contents are compared, not the addresses.
    return std::any_of(std::begin(Known), std::end(Known), [key](const char* known) { return key == known; });
}

std::vector<std::string> MissingKeys(std::string_view page, const std::vector<std::string>& keys) {
    // No keys asked for means all of the page's, so none can be missing.
    if (keys.empty())
        return {};
    const std::vector<std::string_view> present = StateKeys(page);
    std::vector<std::string> missing;
    // Keeps the order asked for; a missing key asked for twice is returned twice.
    for (const std::string& key : keys) {
        if (std::find(present.begin(), present.end(), key) == present.end())
            missing.push_back(key);
    }
    return missing;
}

// The result is views, so the page must stay alive as long as the keys are used.
std::vector<std::string_view> StateKeys(std::string_view page) {
    std::vector<std::string_view> keys;
    for (const auto& key : QuotedValues(page).lineKeys())
        keys.push_back(key.first);
    return keys;
}

StateEntries ReadStateEntries(std::string_view page, const std::vector<std::string>& keys, bool showSecrets) {
    const QuotedValues values(page);
    // With no places to hide, Masked returns nothing for any value and the fields stay as they
    // are.
    const std::vector<std::string_view> secrets =
        showSecrets ? std::vector<std::string_view>{} : SecretPlaces(values);
    StateEntries entries;
    entries.fields = UnmaskedFields(values, keys, entries.copies);
    for (auto& [key, value] : entries.fields) {
        // The values must still be views into the page at this point, as Masked compares
        // addresses. A masked value then moves into copies and the field is pointed at it there.
        if (std::optional<std::string> masked = Masked(value, secrets))
            value = entries.copies.emplace_back(std::move(*masked));
    }
    return entries;
}

std::string StateListing(const StateEntries& entries, ListValues lists) {
    size_t size = 0;
    // The 2 is for the equals sign and the line end: a key of 4 bytes with a value of 6 takes 12.
    // For values written as lists of names it is only an estimate, and the string grows if need
    // be.
    for (const auto& [key, value] : entries.fields)
        size += key.size() + value.size() + 2;
    std::string listing;
    listing.reserve(size);
    for (const auto& [key, value] : entries.fields) {
        listing.append(key).append(1, '=');
        // Tests whether there is a list, not whether it has names: an empty one gives the line
        // "key=" with nothing below it.
        if (const std::optional<std::vector<std::string>> names = ListNames(key, value, lists)) {
            listing.append(1, '\n');
            for (const std::string& name : *names)
                listing.append("  ").append(name).append(1, '\n');
        } else {
            listing.append(value).append(1, '\n');
        }
    }
    return listing;
}

std::string StateJson(const StateEntries& entries) {
    Json object = Json::object();
    // The ordered object keeps the order of the fields. If a key comes twice, the later value
    // replaces the earlier one in its place.
    for (const auto& [key, value] : entries.fields)
        object[WithInvalidBytesReplaced(key)] = JsonValue(key, value);
    return object.dump();
}

std::string StatePlain(const StateEntries& entries, ListValues lists) {
    std::string rows;
    for (const auto& [key, value] : entries.fields) {
        const std::optional<std::vector<std::string>> names = ListNames(key, value, lists);
        // An empty list still gets one row, with an empty value, so that its key does not vanish
        // from the output. Other lists give a row for each name, with the key repeated.
        if (!names || names->empty()) {
            rows += PlainRow({key, names ? std::string_view() : value});
            continue;
        }
        for (const std::string& name : *names)
            rows += PlainRow({key, name});
    }
    return rows;
}

// The texts are wrapped in lambdas so that InForm can build just the one it needs. JSON takes no
// notice of lists: its arrays are made even when raw values are asked for.
std::string StateOutput(const StateEntries& entries, OutputForm form, ListValues lists) {
    return InForm(
        form, [&] { return StateListing(entries, lists); }, [&] { return StateJson(entries); },
        [&] { return StatePlain(entries, lists); });
}

} // namespace tessel::cli

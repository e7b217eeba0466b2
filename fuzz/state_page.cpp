// The box's state page and everything read from it: its values, the folder, share and account
// lists, languages, the time zone, the disk scan text, and `tessel state`'s listing and masking.
#include "cli/box_listings.h"
#include "cli/state_listing.h"
#include "core/console/command_builders.h"
#include "core/console/disk_rules.h"
#include "core/console/ftp_rules.h"
#include "core/console/status_rules.h"
#include "fuzz/property.h"
#include "net/box_state.h"
#include "net/page_values.h"
#include "platform/conversion.h"
#include "sim/query.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tessel::fuzz {
namespace {

using TextField = std::string BoxState::*;
struct ReadKey {
    const char* key;
    TextField field;
};
// The values the lists below are read from.
constexpr ReadKey ListKeys[] = {
    {StateKey::Folders, &BoxState::folders},
    {StateKey::AllowedShares, &BoxState::allowedShares},
    {StateKey::FtpFolders, &BoxState::ftpFolders},
    {StateKey::FtpAccountList, &BoxState::ftpAccountList},
    {StateKey::FtpAccountFolders, &BoxState::ftpAccountFolders},
    {StateKey::LanguageList, &BoxState::languageList},
    {StateKey::DiskScanResult, &BoxState::diskScanResult},
    {StateKey::DiskSleep, &BoxState::diskSleep},
    {StateKey::TimeZone, &BoxState::timeZone},
};

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

void RequireAllFrom(const std::vector<std::string>& entries, std::string_view list) {
    for (const std::string& entry : entries)
        Require(Holds(list, entry), "every list entry comes from the page");
}

// The reading rules written out plainly, a search for each name, as the oracle of the one-pass
// index: a name's value follows its first name=" that stands where a name starts (no letter, digit
// or '_' before it), up to the first "; after it that closes a line (followed by CR LF, a lone LF
// or the end of the page); empty when there is no such key or no such "; after it.
bool PlainNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string PlainValue(std::string_view page, std::string_view name) {
    const std::string key = std::string(name) + "=\"";
    size_t at = page.find(key);
    while (at != std::string_view::npos && at > 0 && PlainNameCharacter(page[at - 1]))
        at = page.find(key, at + 1);
    if (at == std::string_view::npos)
        return {};
    const size_t start = at + key.size();
    for (size_t end = page.find("\";", start); end != std::string_view::npos;
         end = page.find("\";", end + 1)) {
        const std::string_view rest = page.substr(end + 2);
        if (rest.empty() || rest.starts_with("\r\n") || rest.starts_with('\n'))
            return std::string(page.substr(start, end - start));
    }
    return {};
}

// Every name that stands before a =", in page order: the letters, digits and '_' right before it.
std::vector<std::string> PlainNames(std::string_view page) {
    std::vector<std::string> names;
    for (size_t at = page.find("=\""); at != std::string_view::npos; at = page.find("=\"", at + 1)) {
        size_t start = at;
        while (start > 0 && PlainNameCharacter(page[start - 1]))
            --start;
        if (start < at)
            names.emplace_back(page.substr(start, at - start));
    }
    return names;
}

// The names that start a line (at the page's start or after a line feed) and are followed by =".
std::vector<std::string_view> PlainLineKeys(std::string_view page) {
    std::vector<std::string_view> keys;
    for (size_t line = 0; line < page.size();) {
        size_t end = line;
        while (end < page.size() && PlainNameCharacter(page[end]))
            ++end;
        if (end > line && page.substr(end, 2) == "=\"")
            keys.push_back(page.substr(line, end - line));
        const size_t lineEnd = page.find('\n', end);
        if (lineEnd == std::string_view::npos)
            break;
        line = lineEnd + 1;
    }
    return keys;
}

void CheckValues(std::string_view page, const BoxState& box) {
    const QuotedValues values(page);
    for (const std::string& name : PlainNames(page)) {
        const std::string value = PlainValue(page, name);
        Require(values.value(name) == value, "each name has the value of its first key");
        Require(ExtractQuotedValue(page, name + "=\"") == value, "the one-key reader has the index's value");
    }
    Require(cli::StateKeys(page) == PlainLineKeys(page), "the state keys are the names that start a line");
    for (const std::string_view key : PlainLineKeys(page)) {
        const std::string value = PlainValue(page, key);
        std::string line(key);
        line.append("=\"").append(value).append("\"");
        Require(value.empty() || Holds(page, line), "a value is the page's text after its key");
    }
    for (const ReadKey& read : ListKeys)
        Require(box.*read.field == PlainValue(page, read.key), "the box state holds the page's value");
}

void CheckAccountRows(const std::vector<FtpAccountRow>& rows, std::string_view list) {
    for (const FtpAccountRow& row : rows)
        RequireAllFrom({row.name, row.password, row.access, row.status, row.value}, list);
}

void CheckLists(const BoxState& box) {
    RequireAllFrom(OptionListValues(box.folders), box.folders);
    RequireAllFrom(OptionListValues(box.allowedShares), box.allowedShares);
    RequireAllFrom(OptionListValues(box.ftpFolders), box.ftpFolders);
    RequireAllFrom(FtpAccountFolders(box.ftpAccountFolders), box.ftpAccountFolders);
    CheckAccountRows(FtpAccountRows(box.ftpAccountList), box.ftpAccountList);
    const std::string home = cli::AnonymousHomeOf(box);
    Require(home.empty() || Holds(box.ftpFolders, home), "the anonymous home is one of the page's folders");
}

void CheckLanguages(const BoxState& box) {
    const std::vector<std::string> entries = LanguageEntries(box.languageList);
    std::string joined;
    for (size_t i = 0; i < entries.size(); ++i)
        joined += (i ? "#" : "") + entries[i];
    Require(joined == box.languageList, "the languages are the list's parts, none lost");
    try {
        const int entry = ListedEntry(LanguageNumber(box.defaultLanguage), entries.size());
        Require(entry >= -1 && entry < int(entries.size()), "the language entry is one of the list or none");
    } catch (const ConversionError&) {
        // A language that is no number is refused.
    }
}

void CheckDisk(const BoxState& box) {
    const std::vector<std::string> lines = ScanReportLines(box.diskScanResult);
    std::string joined;
    for (const std::string& line : lines)
        joined += line + "\n";
    const std::string_view report = box.diskScanResult;
    Require(joined == report || (!report.ends_with('\n') && joined == std::string(report) + "\n"),
            "the scan lines are the report's, none lost");
    const std::string sleep = ShownSleepTime(box.diskSleep);
    Require(sleep == "0" || std::string_view(box.diskSleep).starts_with(sleep + "\";"),
            "the sleep time is the value's text before its own end");
}

// A zone's text as a number, read as the console reads the box's; none when it is no number.
std::optional<int> ZoneNumber(const std::string& text) {
    try {
        return StrToInt(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

// The zone the box takes from the command, by its own reading of the query.
std::string SentZone(const DeviceCommand& command) {
    const std::string_view query =
        std::string_view(command.pathAndQuery).substr(command.pathAndQuery.find('?') + 1);
    return sim::QueryParameters::Parse(query).Value("sntp_timezone").value_or("");
}

// A zone from the box that is a number goes back to the box as that number, in the list or not.
void CheckZone(const BoxState& box) {
    const std::optional<int> zone = ZoneNumber(box.timeZone);
    if (!zone)
        return; // refused
    DateTimeSettings settings;
    settings.zoneEntry = TimeZoneEntry(box.timeZone);
    settings.boxZone = box.timeZone;
    Require(ZoneNumber(SentZone(DateTimeCommand(settings))) == zone,
            "a zone from the box is sent back unchanged");
}

// Whether `part` lies within `whole`, both parts of the page.
bool Within(std::string_view part, std::string_view whole) {
    return !part.empty() && part.data() >= whole.data() &&
           part.data() + part.size() <= whole.data() + whole.size();
}

bool Overlap(std::string_view first, std::string_view second) {
    return !first.empty() && !second.empty() && first.data() < second.data() + second.size() &&
           second.data() < first.data() + first.size();
}

// Any value shows the page's bytes, but where it holds the account password or the account list
// (a value the box left unclosed runs on over them) they show masked as in their own listing. When
// the box put the password's key inside the list, its bytes are masked there too, so the list's
// own masking is the oracle only while the two lie apart.
void CheckValueMasking(std::string_view value, std::string_view masked, const QuotedValues& values,
                       bool secretsApart) {
    Require(masked.size() == value.size(), "masking keeps a value's length");
    for (size_t at = 0; at < value.size(); ++at)
        Require(masked[at] == value[at] || masked[at] == '*', "masking only hides bytes");
    const std::string_view password = values.view(StateKey::FtpAccountPassword);
    if (Within(password, value))
        Require(masked.substr(size_t(password.data() - value.data()), password.size()) ==
                    MaskedPassword(password),
                "the account password is masked wherever it stands");
    const std::string_view list = values.view(StateKey::FtpAccountList);
    if (!secretsApart || !Within(list, value))
        return;
    std::string maskedList(list);
    for (const FtpAccountCells& cells : FtpAccountCellsOf(list)) {
        if (!cells.passwordPlace.empty())
            std::fill_n(maskedList.begin() + (cells.passwordPlace.data() - list.data()),
                        cells.passwordPlace.size(), '*');
    }
    Require(masked.substr(size_t(list.data() - value.data()), list.size()) == maskedList,
            "the list's passwords are masked wherever they stand");
}

void CheckAccountRowMasking(std::string_view list, std::string_view masked) {
    const std::vector<FtpAccountRow> rows = FtpAccountRows(list);
    const std::vector<FtpAccountRow> maskedRows = FtpAccountRows(masked);
    Require(rows.size() == maskedRows.size(), "masking keeps every account row");
    for (size_t row = 0; row < rows.size(); ++row) {
        FtpAccountRow expected = rows[row];
        expected.password = MaskedPassword(expected.password);
        Require(maskedRows[row] == expected, "masking hides each password and nothing else");
    }
}

// `tessel state`: the page's own values, with every password masked unless asked.
void CheckStateListing(std::string_view page) {
    const QuotedValues values(page);
    const bool secretsApart =
        !Overlap(values.view(StateKey::FtpAccountPassword), values.view(StateKey::FtpAccountList));
    const cli::StateEntries shown = cli::ReadStateEntries(page, {}, true);
    const cli::StateEntries masked = cli::ReadStateEntries(page, {}, false);
    Require(shown.fields.size() == masked.fields.size(), "masking lists every key");
    const std::vector<std::string_view> keys = PlainLineKeys(page);
    Require(std::equal(keys.begin(), keys.end(), shown.fields.begin(), shown.fields.end(),
                       [](std::string_view key, const auto& field) { return key == field.first; }),
            "the listing has the page's keys in their order");
    for (size_t i = 0; i < shown.fields.size(); ++i) {
        const auto& [key, value] = shown.fields[i];
        const std::string_view maskedValue = masked.fields[i].second;
        Require(masked.fields[i].first == key && value == PlainValue(page, key),
                "each listed value is the page's");
        if (key == StateKey::FtpAccountPassword)
            Require(maskedValue == MaskedPassword(value), "the account password is masked");
        if (key == StateKey::FtpAccountList && secretsApart)
            CheckAccountRowMasking(value, maskedValue);
        CheckValueMasking(values.view(key), maskedValue, values, secretsApart);
    }
}

bool AllAsterisks(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char byte) { return byte == '*'; });
}

// `tessel state --json`: whatever the page holds, the JSON parses, and unless asked it holds the
// account password and the list's passwords only as asterisks.
void CheckStateJson(std::string_view page) {
    const QuotedValues values(page);
    const cli::StateEntries masked = cli::ReadStateEntries(page, {}, false);
    const std::string json = cli::StateJson(masked);
    Require(ParsesAsJson(json), "the state JSON parses");
    const nlohmann::json parsed = nlohmann::json::parse(json);
    Require(parsed.is_object(), "the state JSON is one object");
    if (parsed.contains(StateKey::FtpAccountPassword))
        Require(AllAsterisks(parsed.at(StateKey::FtpAccountPassword).get<std::string>()),
                "the state JSON masks the account password");
    const bool secretsApart =
        !Overlap(values.view(StateKey::FtpAccountPassword), values.view(StateKey::FtpAccountList));
    if (!parsed.contains(StateKey::FtpAccountList) || !secretsApart)
        return;
    const nlohmann::json& accounts = parsed.at(StateKey::FtpAccountList);
    const std::vector<FtpAccountRow> rows = FtpAccountRows(values.view(StateKey::FtpAccountList));
    Require(accounts.size() == rows.size(), "the state JSON has every account");
    for (size_t i = 0; i < rows.size(); ++i)
        Require(accounts[i].at("password") == MaskedPassword(rows[i].password),
                "the state JSON masks every password of the account list");
}

void CheckListingJson(const BoxState& box) {
    const cli::FtpListing ftp = cli::FtpListingOf(box);
    const nlohmann::json parsed = nlohmann::json::parse(cli::FtpJson(ftp, false));
    const nlohmann::json& accounts = parsed.at("accounts");
    Require(accounts.size() == ftp.accounts.size(), "the FTP listing has every account");
    for (size_t i = 0; i < accounts.size(); ++i)
        Require(accounts[i].at("password") == MaskedPassword(ftp.accounts[i].row.password),
                "the FTP listing masks every password");
    Require(ParsesAsJson(cli::FoldersJson(cli::FolderEntries(box))), "the folder listing's JSON parses");
    Require(ParsesAsJson(cli::DiskJson(cli::DiskReportOf(box))), "the disk listing's JSON parses");
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel::fuzz;
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const tessel::BoxState box = tessel::ParseBoxState(page);
    CheckValues(page, box);
    CheckLists(box);
    CheckLanguages(box);
    CheckDisk(box);
    CheckZone(box);
    CheckStateListing(page);
    CheckListingJson(box);
    CheckStateJson(page);
    return 0;
}

#include "cli/box_listings.h"

#include "cli/json_text.h"
#include "cli/plain_text.h"
#include "core/console/disk_rules.h"
#include "core/console/name_rules.h"
#include "net/page_values.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tessel::cli {
namespace {

using Json = nlohmann::ordered_json;

// A number the box sends as text, as a JSON number; null when the text is none (a box's odd
// answer), so that a script never takes a text for the number.
Json NumberOrNull(std::string_view text) {
    constexpr size_t LongestNumber = 9;
    if (text.empty() || text.size() > LongestNumber ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    return std::stoi(std::string(text));
}

// An account's status as the server's and the anonymous access's: whether it is switched on;
// null for a status text that is neither.
Json AccountEnabled(std::string_view status) {
    if (status == EnabledAccountStatus)
        return true;
    if (status == DisabledAccountStatus)
        return false;
    return nullptr;
}

// Starting from Json::array() makes an empty list come out as [], where a default Json would be
// null.
Json TextArray(const std::vector<std::string>& texts) {
    Json array = Json::array();
    for (const std::string& text : texts)
        array.push_back(WithInvalidBytesReplaced(text));
    return array;
}

// The mask has one star per byte: "abc" becomes "***", and an empty password stays empty.
std::string Masked(const std::string& password, bool showSecrets) {
    return showSecrets ? password : std::string(password.size(), '*');
}

const char* Switch(bool on) {
    return on ? "enabled" : "disabled";
}

const char* Access(bool readOnly) {
    return readOnly ? "read-only" : "read-write";
}

std::string Joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < texts.size(); ++i)
        joined.append(i ? separator : "").append(texts[i]);
    return joined;
}

const char* YesOrNo(bool yes) {
    return yes ? "yes" : "no";
}

} // namespace

std::optional<std::string> MatchBoxName(const std::vector<std::string>& names, std::string_view typed) {
    if (HasName(names, typed))
        return std::string(typed);
    std::optional<std::string> match;
    for (const std::string& name : names) {
        if (WithInvalidBytesReplaced(name) != typed)
            continue;
        if (match)
            return std::nullopt;
        match = name;
    }
    return match;
}

std::vector<FolderEntry> FolderEntries(const BoxState& box) {
    const std::vector<std::string> shares = OptionListValues(box.allowedShares);
    std::vector<FolderEntry> folders;
    for (std::string& name : OptionListValues(box.folders)) {
        const bool shared = HasName(shares, name);
        folders.push_back({std::move(name), shared});
    }
    return folders;
}

// Writes the array by hand to put one folder on each line; the blank after the line break lines
// the entries up behind the "[". No folders give "[]".
std::string FoldersJson(const std::vector<FolderEntry>& folders) {
    std::string out = "[";
    for (size_t i = 0; i < folders.size(); ++i) {
        const Json folder = {{"name", WithInvalidBytesReplaced(folders[i].name)},
                             {"shared", folders[i].shared}};
        out += (i ? ",\n " : "") + folder.dump();
    }
    return out + "]";
}

std::string FoldersText(const std::vector<FolderEntry>& folders) {
    std::string out;
    for (const FolderEntry& folder : folders)
        out += folder.name + (folder.shared ? "\tshared\n" : "\n");
    return out;
}

std::string FoldersPlain(const std::vector<FolderEntry>& folders) {
    std::string out;
    for (const FolderEntry& folder : folders)
        out += PlainRow({folder.name, folder.shared ? "shared" : "unshared"});
    return out;
}

std::string FoldersOutput(const std::vector<FolderEntry>& folders, OutputForm form) {
    return InForm(
        form, [&] { return FoldersText(folders); }, [&] { return FoldersJson(folders); },
        [&] { return FoldersPlain(folders); });
}

DiskReport DiskReportOf(const BoxState& box) {
    return {ShownSleepTime(box.diskSleep), box.scanErrorsToClear(), ScanReportLines(box.diskScanResult)};
}

std::string DiskJson(const DiskReport& disk) {
    const Json json = {{"sleep_minutes", NumberOrNull(disk.sleepMinutes)},
                       {"scan_messages", disk.scanMessages},
                       {"scan_result", TextArray(disk.scanResult)}};
    return json.dump();
}

std::string ScanResultJson(const std::vector<std::string>& lines) {
    const Json json = {{"scan_result", TextArray(lines)}};
    return json.dump();
}

std::string DiskText(const DiskReport& disk) {
    std::string out = "sleep time: " + disk.sleepMinutes + " min\n";
    out += std::string("scan messages to clear: ") + YesOrNo(disk.scanMessages) + "\n";
    for (const std::string& line : disk.scanResult)
        out += line + "\n";
    return out;
}

// The scan result goes into one field, its lines each ended by a line break, so the number of rows
// does not depend on how long the result is.
std::string DiskPlain(const DiskReport& disk) {
    std::string scanResult;
    for (const std::string& line : disk.scanResult)
        scanResult += line + "\n";
    return PlainRow({"sleep_minutes", disk.sleepMinutes}) +
           PlainRow({"scan_messages", YesOrNo(disk.scanMessages)}) + PlainRow({"scan_result", scanResult});
}

std::string DiskOutput(const DiskReport& disk, OutputForm form) {
    return InForm(
        form, [&] { return DiskText(disk); }, [&] { return DiskJson(disk); },
        [&] { return DiskPlain(disk); });
}

// An empty result counts as still running, as does one with "please wait" anywhere in it; the
// match is case-sensitive.
bool ScanIsOver(std::string_view result) {
    return !result.empty() && result.find("please wait") == std::string_view::npos;
}

FtpListing FtpListingOf(const BoxState& box) {
    // Filled by position, so the order has to follow the fields of FtpListing; the accounts come
    // last and start empty.
    FtpListing ftp{box.ftpEnabled(),         box.ftpPort,          box.ftpAnonymous,
                   box.ftpAnonymousReadOnly, AnonymousHomeOf(box), {}};
    // The account list supplies only the row. read stays false, and readOnly and folders are
    // placeholders until the account itself has been read.
    for (FtpAccountRow& row : FtpAccountRows(box.ftpAccountList))
        ftp.accounts.push_back({std::move(row), false, {}});
    return ftp;
}

std::string AnonymousHomeOf(const BoxState& box) {
    const std::vector<std::string> folders = OptionListValues(box.ftpFolders);
    if (HasName(folders, box.ftpAnonymousHome))
        return box.ftpAnonymousHome;
    return folders.empty() ? std::string() : folders.front();
}

std::string FtpJson(const FtpListing& ftp, bool showSecrets) {
    Json accounts = Json::array();
    for (const FtpAccountEntry& account : ftp.accounts) {
        const FtpAccountRow& row = account.row;
        accounts.push_back({{"name", WithInvalidBytesReplaced(row.name)},
                            {"password", WithInvalidBytesReplaced(Masked(row.password, showSecrets))},
                            {"access", WithInvalidBytesReplaced(row.access)},
                            {"read", account.read},
                            {"read_only", account.read ? Json(account.readOnly) : Json()},
                            {"enabled", AccountEnabled(row.status)},
                            {"folders", account.read ? TextArray(account.folders) : Json()}});
    }
    const Json json = {{"server", {{"enabled", ftp.enabled}, {"port", NumberOrNull(ftp.port)}}},
                       {"anonymous",
                        {{"enabled", ftp.anonymous},
                         {"read_only", ftp.anonymousReadOnly},
                         {"home", WithInvalidBytesReplaced(ftp.anonymousHome)}}},
                       {"accounts", accounts}};
    return json.dump();
}

std::string FtpText(const FtpListing& ftp, bool showSecrets) {
    std::string out = std::string("server: ") + Switch(ftp.enabled) + ", port " + ftp.port + "\n";
    out += std::string("anonymous: ") + Switch(ftp.anonymous) + ", " + Access(ftp.anonymousReadOnly) +
           ", home " + ftp.anonymousHome + "\n";
    for (const FtpAccountEntry& account : ftp.accounts) {
        const FtpAccountRow& row = account.row;
        out += "account " + row.name + ": password " + Masked(row.password, showSecrets) + ", ";
        // The access word comes from readOnly, not from row.access, which only the JSON form
        // shows. An unread account has just its status and the reason.
        out += account.read ? std::string(Access(account.readOnly)) + ", " + row.status +
                                  ", folders: " + Joined(account.folders, " ")
                            : row.status + ", unread: the box did not select the account";
        out += "\n";
    }
    return out;
}

// Gives one row per account and leaves out the server and anonymous settings, which the other two
// forms carry.
std::string FtpPlain(const FtpListing& ftp, bool showSecrets) {
    std::string out;
    for (const FtpAccountEntry& account : ftp.accounts) {
        const FtpAccountRow& row = account.row;
        const std::string folders = Joined(account.folders, "/");
        // An unread account has "unread" in the access column, so its row keeps the same five
        // fields. Folders share the last field, parted by slashes: "a" and "b" become "a/b".
        out += PlainRow({row.name, Masked(row.password, showSecrets),
                         account.read ? Access(account.readOnly) : "unread", row.status, folders});
    }
    return out;
}

std::string FtpOutput(const FtpListing& ftp, bool showSecrets, OutputForm form) {
    return InForm(
        form, [&] { return FtpText(ftp, showSecrets); }, [&] { return FtpJson(ftp, showSecrets); },
        [&] { return FtpPlain(ftp, showSecrets); });
}

} // namespace tessel::cli

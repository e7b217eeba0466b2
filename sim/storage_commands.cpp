// The box's folder, share and disk commands.
#include "core/console/name_rules.h"
#include "sim/box_disk.h"
#include "sim/command_actions.h"
#include "sim/text_rules.h"

#include <algorithm>
#include <cctype>

namespace tessel::sim {
namespace {

constexpr size_t MaxPasswordLength = 12;

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// A folder the box listed itself; the query may name nothing else, and nothing outside the disk.
std::optional<std::string> ListedFolder(const BoxState& state, const QueryParameters& query,
                                        std::string_view parameter) {
    std::optional<std::string> name = query.Value(parameter);
    if (!name || !IsSafeFolderName(*name) || !HasName(state.folders, *name))
        return std::nullopt;
    return name;
}

// A name for a new folder: the box's name rule, and no folder that differs only in case (a
// Windows PC could not tell them apart), except the one being renamed.
bool IsFreeFolderName(const BoxState& state, const std::string& name, const std::string& renamed = "") {
    return IsValidFolderName(name) &&
           std::none_of(state.folders.begin(), state.folders.end(), [&](const std::string& folder) {
               return folder != renamed && SameIgnoringCase(folder, name);
           });
}

bool HasEmptyToName(const QueryParameters& query) {
    return query.Value("to_name").value_or("").empty();
}

void Rename(std::vector<std::string>& names, const std::string& oldName, const std::string& newName) {
    std::replace(names.begin(), names.end(), oldName, newName);
}

// Every trace of a folder in the settings: its share and password, the FTP accounts, the home.
// NOLINTNEXTLINE(performance-unnecessary-value-param): a copy, as the name may be one erased below
void ForgetFolder(BoxState& state, const std::string name) {
    std::erase(state.folders, name);
    std::erase(state.shares, name);
    state.sharePasswords.erase(name);
    for (auto& account : state.ftp.accounts)
        std::erase(account.folders, name);
    if (state.ftp.anonymousHome == name)
        state.ftp.anonymousHome.clear();
}

bool IsScanning(const BoxState& state) {
    return state.disk.scanEndsAt.has_value();
}

} // namespace

bool ApplyMakeFolder(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::string name = query.Value("folder").value_or("");
    if (!IsFreeFolderName(state, name) || !HasEmptyToName(query))
        return false;
    state.folders.push_back(name);
    return MakeDiskFolder(state.diskFolder, name);
}

// folder carries the new name, to_name the present one.
bool ApplyRenameFolder(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::string newName = query.Value("folder").value_or("");
    const std::optional<std::string> oldName = ListedFolder(state, query, "to_name");
    if (!oldName || newName == *oldName || !IsFreeFolderName(state, newName, *oldName))
        return false;
    Rename(state.folders, *oldName, newName);
    Rename(state.shares, *oldName, newName);
    if (const auto password = state.sharePasswords.extract(*oldName)) {
        state.sharePasswords[newName] = password.mapped();
    }
    for (auto& account : state.ftp.accounts)
        Rename(account.folders, *oldName, newName);
    if (state.ftp.anonymousHome == *oldName)
        state.ftp.anonymousHome = newName;
    return RenameDiskFolder(state.diskFolder, *oldName, newName);
}

bool ApplyRemoveFolder(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::optional<std::string> name = ListedFolder(state, query, "folder");
    if (!name || !HasEmptyToName(query))
        return false;
    ForgetFolder(state, *name);
    return RemoveDiskFolder(state.diskFolder, *name);
}

// share_list=NAME&add=New shares a folder, allow_share=NAME&del=Remove stops sharing it.
bool ApplyShareChange(BoxState& state, const QueryParameters& query, CommandClock) {
    const bool add = query.Value("add") == "New" && !query.Value("allow_share");
    const bool remove = query.Value("del") == "Remove" && !query.Value("share_list");
    if (add == remove)
        return false;
    const std::optional<std::string> name = ListedFolder(state, query, add ? "share_list" : "allow_share");
    if (!name || HasName(state.shares, *name) != remove)
        return false;
    if (add) {
        state.shares.push_back(*name);
    } else {
        std::erase(state.shares, *name);
        state.sharePasswords.erase(*name);
    }
    return true;
}

// Both entries equal, at most 12 bytes; an empty one takes the password away.
bool ApplySharePassword(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::optional<std::string> name = ListedFolder(state, query, "folder");
    const std::optional<std::string> password = query.Value("password1");
    if (!name || !HasName(state.shares, *name) || !password || query.Value("password2") != password ||
        password->size() > MaxPasswordLength || HasControlByte(*password))
        return false;
    if (password->empty())
        state.sharePasswords.erase(*name);
    else
        state.sharePasswords[*name] = *password;
    return true;
}

// 0 switches the spin-down off; otherwise 5 to 60 minutes.
bool ApplyDiskSleep(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::string typed = query.Value("idle").value_or("");
    const std::optional<int> minutes = Number(query, "idle", 0, 60);
    if (!IsDigits(typed) || !minutes || (*minutes != 0 && *minutes < 5))
        return false;
    state.disk.idleMinutes = *minutes;
    return true;
}

bool ApplyFormat(BoxState& state, const QueryParameters&, CommandClock) {
    if (IsScanning(state))
        return false;
    while (!state.folders.empty())
        ForgetFolder(state, state.folders.front());
    state.disk.freeMb = state.disk.totalMb;
    return FormatDisk(state.diskFolder);
}

bool ApplyStartScan(BoxState& state, const QueryParameters&, CommandClock now) {
    if (IsScanning(state))
        return false;
    state.disk.scanEndsAt = now + state.disk.scanDuration;
    state.disk.scanReport = "Scanning " + state.disk.id + ", please wait ...";
    state.disk.scanFoundErrors = false;
    return true;
}

bool ApplyClearScan(BoxState& state, const QueryParameters&, CommandClock) {
    if (IsScanning(state))
        return false;
    state.disk.scanReport.clear();
    state.disk.scanFoundErrors = false;
    return true;
}

} // namespace tessel::sim

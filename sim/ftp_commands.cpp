// The box's FTP server commands.
#include "sim/command_actions.h"
#include "sim/text_rules.h"

#include <algorithm>

namespace tessel::sim {
namespace {

// CreateAccount gives out ids below this value, so an account made there cannot be mistaken for
// the new entry.
constexpr int NewAccountEntry = 255; // the selection of an entry for a new account
constexpr size_t MaxPasswordLength = 12;

using Accounts = std::vector<FtpAccount>;

// An empty id equals no account's id and yields end(), so callers can pass an unparsed or unset id
// straight in. The iterator is valid until the account list changes.
Accounts::iterator AccountWithId(Accounts& accounts, std::optional<int> id) {
    return std::find_if(accounts.begin(), accounts.end(),
                        [id](const FtpAccount& account) { return account.id == id; });
}

// A missing name likewise matches no account.
Accounts::iterator AccountNamed(Accounts& accounts, const std::optional<std::string>& name) {
    return std::find_if(accounts.begin(), accounts.end(),
                        [&name](const FtpAccount& account) { return account.name == name; });
}

// The account list shows the password between its columns; it may not break the list apart.
bool IsValidAccountPassword(const std::string& password) {
    return password.size() <= MaxPasswordLength && !HasControlByte(password) &&
           password.find_first_of("\"<>&") == std::string::npos;
}

bool IsFolder(const BoxState& state, const std::string& name) {
    return std::find(state.folders.begin(), state.folders.end(), name) != state.folders.end();
}

// True means read-only. Here the codes are R and W, whereas the anonymous access command uses RO
// and RW.
std::optional<bool> ReadOnlyAccess(const QueryParameters& query) {
    const std::string access = query.Value("ftp_att").value_or("");
    if (access == "R" || access == "W")
        return access == "R";
    return std::nullopt;
}

// A query that carries a password is refused here; the password is set by a second command once
// the account exists.
bool CreateAccount(BoxState& state, const QueryParameters& query, bool readOnly) {
    const std::string name = query.Value("Account").value_or("");
    Accounts& accounts = state.ftp.accounts;
    if (!IsValidFolderName(name) || AccountNamed(accounts, name) != accounts.end() ||
        query.Value("Account_passwd"))
        return false;
    // The new id is one above the highest in use: after 1 and 3 comes 4, and the gap at 2 stays.
    // With 254 in use the next would be 255, the mark of the new entry, so the account is refused.
    int id = 1;
    for (const auto& account : accounts)
        id = std::max(id, account.id + 1);
    if (id >= NewAccountEntry)
        return false;
    accounts.push_back({id, name, "", readOnly, true, {}});
    // The new account becomes the selected one, so the next set command changes it instead of
    // creating another.
    state.ftp.selectedAccount = id;
    return true;
}

// The account list names accounts by name; the folder must be one of the box's.
bool ChangeAccountFolders(BoxState& state, const QueryParameters& query, std::string_view operation,
                          std::string_view word, bool add) {
    const auto account = AccountNamed(state.ftp.accounts, query.Value("account"));
    const std::string folder = query.Value("account_List").value_or("");
    // The operation parameter must carry its exact word, and the folder must be known to the box
    // for removal as well as for adding.
    if (account == state.ftp.accounts.end() || query.Value(operation) != word || !IsFolder(state, folder))
        return false;
    std::vector<std::string>& folders = account->folders;
    const bool listed = std::find(folders.begin(), folders.end(), folder) != folders.end();
    // Refuses both requests that would change nothing: adding a folder already listed and removing
    // one that is not. This also keeps the list free of duplicates.
    if (listed == add)
        return false;
    if (add)
        folders.push_back(folder);
    else
        std::erase(folders, folder);
    return true;
}

} // namespace

// ftps_port as typed: digits only, 21 or 1025 to 65500.
bool ApplyFtpServer(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::optional<bool> enabled = Switch(query, "ftps_set");
    const std::optional<int> port = Number(query, "ftps_port", 21, 65500);
    // Number checks the outer bounds and the last test cuts out the gap: 21 and 1025 pass, 22 and
    // 1024 do not.
    if (!enabled || !IsDigits(query.Value("ftps_port").value_or("")) || !port ||
        (*port != 21 && *port < 1025))
        return false;
    state.ftp.enabled = *enabled;
    state.ftp.port = *port;
    return true;
}

// A missing or empty home is valid and clears the stored one; any other must be a folder of the
// box. The access code is required even when the command switches anonymous access off.
bool ApplyFtpAnonymous(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::optional<bool> enabled = Switch(query, "ftp_anon_stu");
    const std::string access = query.Value("ftp_a_att").value_or("");
    const std::string home = query.Value("home").value_or("");
    if (!enabled || (access != "RO" && access != "RW") || (!home.empty() && !IsFolder(state, home)))
        return false;
    state.ftp.anonymous = *enabled;
    state.ftp.anonymousReadOnly = access == "RO";
    state.ftp.anonymousHome = home;
    return true;
}

// 255 selects an entry for a new account; an account's value selects that account.
bool ApplySelectFtpAccount(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::string typed = query.Value("ftps_user_id").value_or("");
    const std::optional<int> id = Number(query, "ftps_user_id", 0, NewAccountEntry);
    // 255 is let through before the lookup, since it stands for the new entry and not for an
    // account in the list.
    if (!IsDigits(typed) || !id ||
        (*id != NewAccountEntry && AccountWithId(state.ftp.accounts, id) == state.ftp.accounts.end()))
        return false;
    state.ftp.selectedAccount = *id;
    return true;
}

// On the new entry: Account and ftp_att create an account without a password. On an account:
// Account names it again, Account_passwd and ftp_att set its password and access.
bool ApplySetFtpAccount(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::optional<bool> readOnly = ReadOnlyAccess(query);
    if (!readOnly || !state.ftp.selectedAccount)
        return false;
    // The new entry has to be handled before the lookup below, which searches for existing
    // accounts.
    if (*state.ftp.selectedAccount == NewAccountEntry)
        return CreateAccount(state, query, *readOnly);
    const auto account = AccountWithId(state.ftp.accounts, state.ftp.selectedAccount);
    const std::optional<std::string> password = query.Value("Account_passwd");
    // The name must be that of the selected account, so a form filled in for another account
    // cannot change this one. The name itself is not changed by this command.
    if (account == state.ftp.accounts.end() || query.Value("Account") != account->name || !password ||
        !IsValidAccountPassword(*password))
        return false;
    account->password = *password;
    account->readOnly = *readOnly;
    return true;
}

// FTP_AC_LIST is the row's position in the account list, from 0.
bool ApplyToggleFtpAccount(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::string typed = query.Value("FTP_AC_LIST").value_or("");
    // This is a position and not an id: with accounts 1 and 3 in the list, row 1 is account 3. An
    // empty list gives the range 0 to -1 and refuses any row.
    const std::optional<int> row =
        Number(query, "FTP_AC_LIST", 0, static_cast<int>(state.ftp.accounts.size()) - 1);
    if (!IsDigits(typed) || !row)
        return false;
    FtpAccount& account = state.ftp.accounts[static_cast<size_t>(*row)];
    account.enabled = !account.enabled;
    return true;
}

// FTP_AC_LIST is the account's value.
bool ApplyDeleteFtpAccount(BoxState& state, const QueryParameters& query, CommandClock) {
    const std::string typed = query.Value("FTP_AC_LIST").value_or("");
    // Here the same parameter is an id, so 3 deletes account 3 wherever it stands in the list.
    // Text that does not parse finds no account.
    const auto account = AccountWithId(state.ftp.accounts, ParseDecimal(typed));
    if (!IsDigits(typed) || account == state.ftp.accounts.end())
        return false;
    // Must come before the erase, which invalidates the iterator. A selection left behind could
    // later point at a different account, because the highest id, once deleted, is given out
    // again.
    if (state.ftp.selectedAccount == account->id)
        state.ftp.selectedAccount.reset();
    state.ftp.accounts.erase(account);
    return true;
}

// The query must carry op_add with the value Add, besides the account's name and the folder.
bool ApplyAddFtpAccountFolder(BoxState& state, const QueryParameters& query, CommandClock) {
    return ChangeAccountFolders(state, query, "op_add", "Add", true);
}

// The counterpart asks for op_del with the value Delete. It takes the folder off the account's
// list and leaves the box's own folders alone.
bool ApplyRemoveFtpAccountFolder(BoxState& state, const QueryParameters& query, CommandClock) {
    return ChangeAccountFolders(state, query, "op_del", "Delete", false);
}

} // namespace tessel::sim

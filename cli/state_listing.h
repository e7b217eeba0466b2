#pragma once

#include "cli/output_form.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessel::cli {

// Keys and their values as `tessel state` shows them. Each key and value is a view into the page or
// into the copies held here: a large page has a great many values, and only the keys asked for and
// the few values that masking changes are copied. The entries must not outlive the page.
struct StateEntries {
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    // A deque keeps each copy where it is while more are added, so the views into it stay valid.
    std::deque<std::string> copies;
};

// Every key name of the state page, in page order: a line that starts with a word and `="` (the
// keys QuotedValues::lineKeys gives). The names are views into the page.
std::vector<std::string_view> StateKeys(std::string_view page);

// Whether the text has the form of a state page key (a word of letters, digits and '_'), so it can
// be asked for at all; whether the page has it, only the page tells.
bool IsStateKeyName(std::string_view key);

// Whether the key is one of those the windows read from every box (StateKey). A box's page may
// have more keys; these it must have.
bool IsKnownStateKey(std::string_view key);

// The given keys that the page does not have, in their order.
std::vector<std::string> MissingKeys(std::string_view page, const std::vector<std::string>& keys);

// The values of the given keys (every key of the page when none is given). Unless showSecrets is
// set, every byte of the page that the windows show only as asterisks (the account password, the
// passwords of the account list) is an asterisk in whichever value holds it: a value the box left
// unclosed runs on into the lines after it and must not carry their passwords out in clear.
StateEntries ReadStateEntries(std::string_view page, const std::vector<std::string>& keys, bool showSecrets);

// How the values that are lists of folders or accounts, HTML option runs on the page, are printed
// as text and --plain rows: as the names the console shows, or (--raw) as the box sent them.
enum class ListValues { Names, Raw };

// The entries as lines of `key=value`, in one buffer: it is written out in one piece. A folder or
// account list is `key=` and then a line per name, indented by two blanks, unless raw.
std::string StateListing(const StateEntries& entries, ListValues lists = ListValues::Names);

// The entries as one JSON object on one line, in their order. The values that are lists come as the
// console shows them: the folder lists (share_list, allow_share, ftps_dir_list, ftps_share_list) as
// arrays of {"name"}, the FTP accounts (ftp_ac_list) as an array of {"name", "password", "access",
// "status"}, the languages (lang_list) as an array of {"index", "name"}, and the scan result
// (disk_scan) as an array of its lines. Lists are read from the entries' values, so a password
// masked there is masked in them too.
std::string StateJson(const StateEntries& entries);

// The entries as --plain rows: key, then value; a folder or account list a row per name (one row
// with an empty value when it has none), unless raw.
std::string StatePlain(const StateEntries& entries, ListValues lists = ListValues::Names);

// The listing, the JSON with its line end, or the plain rows, as the form asks.
std::string StateOutput(const StateEntries& entries, OutputForm form, ListValues lists = ListValues::Names);

} // namespace tessel::cli

#pragma once

#include "core/console/refusal.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// One row of the FTP account list as the box describes it. A field the box left out is an empty
// cell; value is always the option's own value attribute, the box's identifier of the account.
struct FtpAccountRow {
    std::string name;
    std::string password;
    std::string access;
    std::string status;
    std::string value;
    bool operator==(const FtpAccountRow&) const = default;
};

// One row of the account list where it stands in the list: each cell a view into the text it was
// read from. A field that no "&nbsp;" ends is cut off and shown as an empty cell; passwordPlace is
// the text in the password's place all the same (the password, or such a cut-off text), which a
// listing must hide as it hides the password.
struct FtpAccountCells {
    std::string_view name;
    std::string_view password;
    std::string_view passwordPlace;
    std::string_view access;
    std::string_view status;
    std::string_view value;
};

// The rows of the box's account list: options whose display text is the name, the password, the
// access and the status, each followed by a run of "&nbsp;" (the name's run fills it up to 21
// places). An option whose display text holds no "&nbsp;" gives no row; an option without its
// closing marker ends the list; nothing outside the text is ever read.
std::vector<FtpAccountCells> FtpAccountCellsOf(std::string_view accountList);

// The rows of FtpAccountCellsOf as values.
std::vector<FtpAccountRow> FtpAccountRows(std::string_view accountList);

// How many characters the port field holds.
constexpr size_t FtpPortFieldLength = 5;

// The ports the FTP server may be given: 21, or 1025 to 65500.
bool IsFtpPort(int port);

// A typed port, sent as typed (so " 21" or "+21" must not pass as 21): digits only, for a port the
// FTP server may be given.
std::optional<Refusal> CheckFtpPort(const std::string& typed);

// What the account list's Password column shows: one asterisk for each byte of the password.
std::string MaskedPassword(std::string_view password);

// The folder to select as the anonymous users' home among the folders as shown: the last one equal
// to the home the box names, else the first.
size_t HomeFolderEntry(const std::vector<std::string>& shownFolders, std::string_view shownHome);

// The folders of the account being edited, as the box's bytes: the display texts of its options,
// each ending in one blank before "</option>".
std::vector<std::string> FtpAccountFolders(std::string_view shareList);

} // namespace tessel

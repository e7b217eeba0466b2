#pragma once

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

// The rows of the box's account list: options whose display text is the name, the password, the
// access and the status, each followed by a run of "&nbsp;" (the name's run fills it up to 21
// places). An option whose display text holds no "&nbsp;" gives no row; an option without its
// closing marker ends the list; nothing outside the text is ever read.
std::vector<FtpAccountRow> FtpAccountRows(std::string_view accountList);

// The folders of the account being edited, as the box's bytes: the display texts of its options,
// each ending in one blank before "</option>".
std::vector<std::string> FtpAccountFolders(std::string_view shareList);

// Whether the box's FTP server may listen on this port: 21, or 1025 to 65500.
bool IsAcceptedFtpPort(int port);

} // namespace tessel

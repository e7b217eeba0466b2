#pragma once

#include "cli/box_session.h"
#include "cli/settings_model.h"
#include "core/console/ftp_rules.h"

#include <optional>

namespace tessel::cli {

// Whether a read of a box's settings takes the FTP accounts' access and folders, which the box
// shows only for the account selected on it: a command per account.
enum class AccountDetails { Read, LeftOut };

// The accounts' access and folders cost a command per account: read only when the file has them.
AccountDetails DetailsNamedBy(const BoxSettings& file);

// Every setting of the box that a settings file holds, read from its state page (and, with the
// account details, with each FTP account selected in turn, as the console's Modify does). Names
// are written as the listings print them (invalid UTF-8 bytes replaced). None when the box could
// not be read whole, with the reason told on standard error and status set to its exit status.
std::optional<BoxSettings> ReadBoxSettings(BoxSession& session, AccountDetails details, int& status);

} // namespace tessel::cli

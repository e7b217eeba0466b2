#pragma once

// The command functions of the box, one per command type, and what they share. Each changes the
// state it is given and reports whether the command was valid; the caller keeps the change only
// then. A function that also changes the disk does so as its very last step, so that a failed
// disk change still leaves state and disk agreeing.

#include "sim/box_state.h"
#include "sim/query.h"

#include <optional>
#include <string_view>

namespace tessel::sim {

using CommandClock = SimClock::time_point;
using CommandAction = bool (*)(BoxState&, const QueryParameters&, CommandClock);

// The parameter as a whole number in [min, max]; none when missing or anything else.
std::optional<int> Number(const QueryParameters& query, std::string_view name, int min, int max);

// ENABLE or DISABLE, nothing else.
std::optional<bool> Switch(const QueryParameters& query, std::string_view name);

// Folders, shares and the disk.
bool ApplyMakeFolder(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyRenameFolder(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyRemoveFolder(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyShareChange(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplySharePassword(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyDiskSleep(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyFormat(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyStartScan(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyClearScan(BoxState& state, const QueryParameters& query, CommandClock now);

// The FTP server and its accounts.
bool ApplyFtpServer(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyFtpAnonymous(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplySelectFtpAccount(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplySetFtpAccount(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyToggleFtpAccount(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyDeleteFtpAccount(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyAddFtpAccountFolder(BoxState& state, const QueryParameters& query, CommandClock now);
bool ApplyRemoveFtpAccountFolder(BoxState& state, const QueryParameters& query, CommandClock now);

} // namespace tessel::sim

#pragma once

#include "app/startup.h"
#include "platform/message_box.h"
#include "platform/network_drive.h"

#include <memory>

namespace tessel::testing {

// The whole program as it runs on the PC of the test LAN: the real discovery socket and the
// PC's real first adapter, with the given message boxes and drives; the login state as at start.
// Its searches broadcast, so only tests run through scripts/testlan.sh may call it.
std::unique_ptr<ScanTesselApp> StartProgramOnLan(MessageBoxService& messages, NetworkDriveService& drives);

} // namespace tessel::testing

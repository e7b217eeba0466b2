#pragma once

#include "app/startup.h"
#include "platform/message_box.h"
#include "platform/network_drive.h"

#include <memory>
#include <string>
#include <vector>

namespace tessel::testing {

// The whole program as it runs on the PC of the test LAN: the real discovery socket and the
// PC's real first adapter, with the given message boxes and drives; the login state as at start.
// Its searches broadcast, so only tests run through scripts/testlan.sh may call it.
std::unique_ptr<ScanTesselApp> StartProgramOnLan(MessageBoxService& messages, NetworkDriveService& drives);

// The addresses of the LAN's boxes, in the order the test's CMakeLists.txt set them up
// (TESSEL_LAN_BOXES, or another of the test LAN's lists); empty outside the test LAN. Missing ones
// read as empty.
std::vector<std::string> LanBoxAddresses(size_t count, const char* variable = "TESSEL_LAN_BOXES");

} // namespace tessel::testing

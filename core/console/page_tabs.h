#pragma once

#include "net/command_sender.h"
#include "platform/text_key.h"

#include <array>
#include <cstddef>

namespace tessel {

// Caption keys of the console's pages, by page index.
constexpr std::array<const char*, ConsolePageCount> PageCaptionKeys = {
    TextKey("Status"),     TextKey("IP Config"),  TextKey("Maintenance"), TextKey("File Server"),
    TextKey("FTP Server"), TextKey("Modify FTP"), TextKey("Disk Utility")};

constexpr size_t StatusPageIndex = 0;
constexpr size_t IpConfigPageIndex = 1;
constexpr size_t MaintenancePageIndex = 2;
constexpr size_t FileServerPageIndex = 3;
constexpr size_t FtpServerPageIndex = 4;
constexpr size_t ModifyFtpPageIndex = 5;
constexpr size_t DiskUtilityPageIndex = 6;

// The page whose caption the tab at `position` among the visible tabs shows: the page of that
// index while its tab is visible, else the next page. Only the Modify FTP tab is ever hidden, so
// that names the page a visible tab stands for.
size_t CaptionPageOfTab(size_t position, const std::array<bool, ConsolePageCount>& tabVisible);

} // namespace tessel

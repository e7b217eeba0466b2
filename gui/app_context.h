#pragma once

#include "core/console/refusal.h"
#include "core/discovery/remembered_addresses.h"
#include "net/page_read.h"
#include "platform/file_dialog.h"
#include "platform/handler_guard.h"
#include "platform/message_box.h"
#include "platform/network_adapter.h"
#include "platform/network_drive.h"
#include "platform/network_wait.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The platform services the windows use, injected so tests can replace each one.
struct PlatformServices {
    MessageBoxService& messages;
    NetworkDriveService& drives;
    // The PC's adapters, read when asked (the subnet test reads them at each click).
    std::function<std::vector<NetworkAdapter>()> adapters = NetworkAdapters;
    // Ends the process with the given status (the device list's close does this).
    std::function<void(int)> endProcess;
    // The open dialog for an existing file, with a name filter; none when cancelled.
    std::function<std::optional<std::string>(QWidget*, const QString&)> chooseFile = ChooseExistingFile;
    // Where the addresses of boxes found by address are kept; by default nowhere.
    RememberedAddresses rememberedAddresses{std::filesystem::path()};
};

// What every window is given: the services, the handler guard and the one way to wait on a box.
struct AppContext {
    explicit AppContext(PlatformServices platformServices)
        : services(std::move(platformServices)), guard(services.messages) {}

    // Shows a message with its text and title passed through TranslateText.
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok) const;
    // Shows why an input was refused, in the words the check chose (already translated).
    void show(const Refusal& refusal) const;

    PlatformServices services;
    HandlerGuard guard;
    NetworkWait wait;
    PageFetcher fetch = DevicePageFetcher();
};

} // namespace tessel

#pragma once

#include "platform/handler_guard.h"
#include "platform/message_box.h"
#include "platform/network_adapter.h"
#include "platform/network_drive.h"

#include <functional>
#include <optional>
#include <string>

namespace tessel {

class TForm1;
class TForm2;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;
class TForm11;

// The one instance of each window, filled in the order the windows are created.
struct Forms {
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm4* Form4 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TForm7* Form7 = nullptr;
    TForm8* Form8 = nullptr;
    TForm9* Form9 = nullptr;
    TForm10* Form10 = nullptr;
    TForm11* Form11 = nullptr;
};

// The platform services the windows use, injected so tests can replace each one.
struct PlatformServices {
    MessageBoxService& messages;
    NetworkDriveService& drives;
    std::function<std::optional<AdapterAddress>()> firstAdapter = FirstAdapterAddress;
    // Ends the process with the given status (the device list's close does this).
    std::function<void(int)> endProcess;
};

// What every window is given: the other windows, the services and the handler guard.
struct AppContext {
    explicit AppContext(PlatformServices platformServices)
        : services(std::move(platformServices)), guard(services.messages) {}

    // Shows a message with its text and title passed through TranslateText.
    MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok) const;

    Forms forms;
    PlatformServices services;
    HandlerGuard guard;
};

} // namespace tessel

#pragma once

#include "net/state_page.h"
#include "net/verdict.h"
#include "platform/command_transport.h"
#include "platform/message_box.h"

#include <optional>
#include <string>

namespace tessel {

// Milliseconds to wait after a command before its page is read again or the command is sent
// again. The console sets it when it is created; nothing waits before that.
extern int CommandPauseMs;
constexpr int StandardCommandPauseMs = 20;

// The console's pages by index; a command reloads the page it was sent from.
constexpr unsigned ConsolePageCount = 7;

// Page names that make a command more than a change of one page's settings.
constexpr const char* PasswordCommandPage = "sys_auth.htm";
constexpr const char* AddressCommandPage = "if_cgi.htm";
constexpr const char* FtpCommandPage = "ftp.htm";
constexpr const char* MaintenanceCommandPage = "maintain.htm";

// The box's new address as the IP Config page asked for it.
struct AddressChange {
    bool automatic = true;
    std::string typedAddress; // the static address, when not automatic
    bool operator==(const AddressChange&) const = default;
};

// One command of a console page: where it goes, the page name it is sent with, how often the
// page sends it at most while the box asks for it again, and what it changes beyond its page.
struct DeviceCommand {
    std::string pathAndQuery;
    std::string page;
    int tries = 1;
    std::optional<std::string> newAdminPassword;
    std::optional<AddressChange> addressChange;
    bool operator==(const DeviceCommand&) const = default;
};

// The URL of a command for the box at `address`.
std::string CommandUrl(const std::string& address, const DeviceCommand& command);

// What a command reads from and does to the window that sends it. Message texts and titles are
// the English keys; the console translates them.
class CommandConsole {
  public:
    virtual ~CommandConsole() = default;
    virtual DeviceCredentials loginState() const = 0;
    virtual void setLoginPassword(const std::string& password) = 0;
    virtual void setCurrentDeviceAddress(const std::string& address) = 0;
    virtual unsigned activePageIndex() const = 0;
    virtual void showMessage(const std::string& text, const std::string& title, MessageIcon icon) = 0;
    // Leaves the console for the device list and searches the LAN again.
    virtual void returnToDeviceSearch() = 0;
    virtual void reloadPage(unsigned pageIndex) = 0;
};

// Unreachable: the box could not be reached and "Connection Fail" was told.
enum class CommandResult { SendAgain = 0, Done = 1, Unreachable = 2 };

// The sender's 1/0 (and its unreachable case) and, beside it, what happened to the command.
struct CommandOutcome {
    CommandResult result = CommandResult::Done;
    Verdict verdict = Verdict::NoAnswer;
    bool operator==(const CommandOutcome&) const = default;
};

// What the GET of a command tells: the box's failure page, a redirect to its result page (taken,
// also when the transfer broke while the redirect was followed), a refused login, no answer (never
// reached), or none that tells (it went out, then the transfer broke: it may have been taken).
Verdict CommandVerdict(const CommandReply& reply);

// Sends one command to the box of the login state with its credentials, checks that the box is
// still there, handles the commands whose effects reach beyond their page (page names above) and
// reloads the page given by pageIndex. SendAgain when an FTP command was refused, and when the
// request never reached the box and this is not the last try (then nothing else is done). A restart the box
// received is not judged by the probe: a restarting box goes quiet at once. A box gone after a request that
// went out is told with "Connection Fail" and a line that it may have taken the command.
CommandOutcome SendDeviceCommand(const DeviceCommand& command, unsigned pageIndex, CommandConsole& console,
                                 CommandTransport& transport, bool lastTry = true);

// Sends the command again while it is to be sent again, at most its tries in all, each time for
// the page then active; a cancelled wait sends no further try. The outcome of the last call.
CommandOutcome SendDeviceCommandTries(const DeviceCommand& command, CommandConsole& console,
                                      CommandTransport& transport);

} // namespace tessel

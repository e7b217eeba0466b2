#include "net/command_sender.h"

#include <chrono>
#include <thread>

namespace tessel {

int CommandPauseMs = 0;

namespace {

constexpr long HttpFound = 302;
constexpr long FirstHttpErrorStatus = 400;

void PauseAfterCommand() {
    std::this_thread::sleep_for(std::chrono::milliseconds(CommandPauseMs));
}

// A transfer cut while a redirect was being followed still delivered the command.
bool RequestFailed(const CommandReply& reply) {
    return (reply.transferFailed || reply.status >= FirstHttpErrorStatus) && reply.status != HttpFound;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The box may already be gone from the old address, so this ends the command whether or not it
// answered.
void FollowAddressChange(CommandConsole& console) {
    if (console.automaticAddressChosen()) {
        console.showMessage("Automatic IP, re-scan it", "IP Infomation", MessageIcon::Question);
        console.returnToDeviceSearch();
        return;
    }
    console.setCurrentDeviceAddress(console.typedDeviceAddress());
    console.showMessage("IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question);
}

} // namespace

CommandResult SendDeviceCommand(const std::string& url, const std::string& page, unsigned pageIndex,
                                CommandConsole& console, CommandTransport& transport) {
    const DeviceCredentials login = console.loginState();
    if (login.address.empty()) {
        console.showMessage("IP Address Error!", "Action", MessageIcon::Error);
        return CommandResult::Done;
    }
    const CommandReply reply =
        transport.get(url, login.user, login.password, "http://" + login.address + "/" + page);
    const bool reachable = transport.probe(login.address);
    if (!reachable && page != AddressCommandPage) {
        console.showMessage("Connection Fail", "Connect", MessageIcon::Error);
        // Done, not SendAgain: a box that is gone is told once per user action, not once per try.
        return CommandResult::Done;
    }
    if (page == PasswordCommandPage) {
        console.setLoginPassword(console.newAdminPassword());
    } else if (page == AddressCommandPage) {
        FollowAddressChange(console);
        return CommandResult::Done;
    } else if (page == FtpCommandPage) {
        if (!Contains(url, "ftps_user_enabled") &&
            (RequestFailed(reply) || Contains(reply.headers, "fail.htm"))) {
            PauseAfterCommand();
            return CommandResult::SendAgain;
        }
    } else if (page == MaintenanceCommandPage) {
        return CommandResult::Done;
    }
    PauseAfterCommand();
    if (pageIndex < ConsolePageCount)
        console.reloadPage(pageIndex);
    return CommandResult::Done;
}

CommandResult SendDeviceCommandTries(const std::string& url, const std::string& page, int tries,
                                     CommandConsole& console, CommandTransport& transport) {
    CommandResult result = CommandResult::SendAgain;
    for (int sent = 0; sent < tries && result == CommandResult::SendAgain; ++sent)
        result = SendDeviceCommand(url, page, console.activePageIndex(), console, transport);
    return result;
}

} // namespace tessel

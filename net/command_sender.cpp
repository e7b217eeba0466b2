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
// answered. A static address the box never received or answered with its failure page was not
// taken: the box keeps its old one.
void FollowAddressChange(const AddressChange& change, const CommandReply& reply, CommandConsole& console) {
    if (change.automatic) {
        console.showMessage("Automatic IP, re-scan it", "IP Infomation", MessageIcon::Question);
        console.returnToDeviceSearch();
        return;
    }
    if (!reply.connected || Contains(reply.headers, "fail.htm")) {
        console.showMessage("The device did not take the new IP address; it keeps its old address",
                            "IP Infomation", MessageIcon::Error);
        return;
    }
    console.setCurrentDeviceAddress(change.typedAddress);
    console.showMessage("IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question);
}

} // namespace

std::string CommandUrl(const std::string& address, const DeviceCommand& command) {
    return "http://" + address + command.pathAndQuery;
}

CommandResult SendDeviceCommand(const DeviceCommand& command, unsigned pageIndex, CommandConsole& console,
                                CommandTransport& transport) {
    const DeviceCredentials login = console.loginState();
    if (login.address.empty()) {
        console.showMessage("IP Address Error!", "Action", MessageIcon::Error);
        return CommandResult::Done;
    }
    const std::string& page = command.page;
    const std::string url = CommandUrl(login.address, command);
    const CommandReply reply =
        transport.get(url, login.user, login.password, "http://" + login.address + "/" + page);
    const bool reachable = transport.probe(login.address);
    if (!reachable && page != AddressCommandPage) {
        console.showMessage("Connection Fail", "Connect", MessageIcon::Error);
        // Not SendAgain: a box that is gone is told once per user action, not once per try.
        return CommandResult::Unreachable;
    }
    if (page == PasswordCommandPage) {
        console.setLoginPassword(command.newAdminPassword.value_or(std::string()));
    } else if (page == AddressCommandPage) {
        FollowAddressChange(command.addressChange.value_or(AddressChange{}), reply, console);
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

CommandResult SendDeviceCommandTries(const DeviceCommand& command, CommandConsole& console,
                                     CommandTransport& transport) {
    CommandResult result = CommandResult::SendAgain;
    for (int sent = 0; sent < command.tries && result == CommandResult::SendAgain; ++sent)
        result = SendDeviceCommand(command, console.activePageIndex(), console, transport);
    return result;
}

} // namespace tessel

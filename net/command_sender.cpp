#include "net/command_sender.h"

#include "platform/stop_scope.h"

#include <chrono>
#include <string_view>
#include <thread>

namespace tessel {

int CommandPauseMs = 0;

namespace {

constexpr long HttpFound = 302;
constexpr long FirstHttpErrorStatus = 400;
constexpr long HttpUnauthorized = 401;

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

// A status line of a redirect the client follows (300 to 302) among the replies' header lines.
bool Redirected(std::string_view headers) {
    while (!headers.empty()) {
        const size_t end = headers.find('\n');
        const std::string_view line = headers.substr(0, end);
        if (const size_t space = line.find(' ');
            line.starts_with("HTTP/") && space != std::string_view::npos) {
            const std::string_view code = line.substr(space + 1, 3);
            if (code == "300" || code == "301" || code == "302")
                return true;
        }
        if (end == std::string_view::npos)
            break;
        headers.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

Verdict CommandVerdict(const CommandReply& reply) {
    if (!reply.connected)
        return Verdict::NoAnswer;
    if (Contains(reply.headers, "fail.htm"))
        return Verdict::FailurePage;
    // The redirect is the box's word that it took the command; the page it leads to may refuse
    // the credentials the command has just changed.
    if (Redirected(reply.headers))
        return Verdict::Answered;
    if (reply.status == HttpUnauthorized)
        return Verdict::LoginRefused;
    if (reply.transferFailed)
        return Verdict::Unconfirmed;
    return Verdict::OtherAnswer;
}

std::string CommandUrl(const std::string& address, const DeviceCommand& command) {
    return "http://" + address + command.pathAndQuery;
}

CommandOutcome SendDeviceCommand(const DeviceCommand& command, unsigned pageIndex, CommandConsole& console,
                                 CommandTransport& transport, bool lastTry) {
    const DeviceCredentials login = console.loginState();
    if (login.address.empty()) {
        console.showMessage("IP Address Error!", "Action", MessageIcon::Error);
        return {CommandResult::Done, Verdict::NoAnswer};
    }
    const std::string& page = command.page;
    const std::string url = CommandUrl(login.address, command);
    const CommandReply reply =
        transport.get(url, login.user, login.password, "http://" + login.address + "/" + page);
    if (StopRequested())
        return {CommandResult::Done, Verdict::Cancelled};
    const Verdict verdict = CommandVerdict(reply);
    // A request that never reached the box (its SYNs lost, say) was not taken: the next try may get
    // through, and the box is judged gone only when the last one did not.
    if (!reply.connected && !lastTry) {
        PauseAfterCommand();
        return {CommandResult::SendAgain, verdict};
    }
    const bool reachable = transport.probe(login.address);
    if (StopRequested())
        return {CommandResult::Done, Verdict::Cancelled};
    // A box told to restart goes quiet as soon as it answered; only one never reached is gone.
    const bool restarting = page == MaintenanceCommandPage && Delivered(verdict);
    if (!reachable && page != AddressCommandPage && !restarting) {
        console.showMessage("Connection Fail", "Connect", MessageIcon::Error);
        // A box that said it took the command, or went quiet after it went out, may have taken it.
        if (verdict == Verdict::Answered || verdict == Verdict::Unconfirmed) {
            console.showMessage("The command was sent, but the device did not confirm it. Check its settings "
                                "before sending it again.",
                                "Connect", MessageIcon::Error);
            return {CommandResult::Unreachable, Verdict::Unconfirmed};
        }
        // Not SendAgain: a box that is gone is told once per user action, not once per try.
        return {CommandResult::Unreachable, verdict};
    }
    if (page == PasswordCommandPage) {
        console.setLoginPassword(command.newAdminPassword.value_or(std::string()));
    } else if (page == AddressCommandPage) {
        FollowAddressChange(command.addressChange.value_or(AddressChange{}), reply, console);
        return {CommandResult::Done, verdict};
    } else if (page == FtpCommandPage) {
        if (!Contains(url, "ftps_user_enabled") &&
            (RequestFailed(reply) || Contains(reply.headers, "fail.htm"))) {
            PauseAfterCommand();
            return {CommandResult::SendAgain, verdict};
        }
    } else if (page == MaintenanceCommandPage) {
        return {CommandResult::Done, verdict};
    }
    PauseAfterCommand();
    if (pageIndex < ConsolePageCount)
        console.reloadPage(pageIndex);
    return {CommandResult::Done, verdict};
}

CommandOutcome SendDeviceCommandTries(const DeviceCommand& command, CommandConsole& console,
                                      CommandTransport& transport) {
    CommandOutcome outcome{CommandResult::SendAgain, Verdict::NoAnswer};
    for (int sent = 0; sent < command.tries && outcome.result == CommandResult::SendAgain; ++sent) {
        if (StopRequested())
            return {CommandResult::Done, Verdict::Cancelled};
        outcome = SendDeviceCommand(command, console.activePageIndex(), console, transport,
                                    sent + 1 == command.tries);
    }
    return outcome;
}

} // namespace tessel

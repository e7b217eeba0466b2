#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/credentials.h"
#include "cli/password_source.h"
#include "cli/state_listing.h"
#include "console/command_builders.h"
#include "console/status_rules.h"
#include "discovery/subnet.h"
#include "net/box_state.h"
#include "net/curl_command_transport.h"
#include "platform/conversion.h"
#include "platform/network_adapter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tessel::cli {
namespace {

constexpr const char* NewPasswordVariable = "TESSEL_NEW_PASSWORD";

// Exit statuses of the console's commands beyond 0 (done).
constexpr int BoxRefused = 1;
constexpr int InputRefused = 2;
constexpr int BoxUnreachable = 3;

// The console's side of a command, on a terminal: messages are printed, and a reload prints the
// settings the command was about, read back from the box.
class TerminalConsole final : public CommandConsole {
  public:
    TerminalConsole(DeviceCredentials login, unsigned pageIndex, std::vector<std::string> keysToShow)
        : m_login(std::move(login)), m_pageIndex(pageIndex), m_keysToShow(std::move(keysToShow)) {}

    bool unreachable = false;

    DeviceCredentials loginState() const override { return m_login; }
    void setLoginPassword(const std::string& password) override { m_login.password = password; }
    void setCurrentDeviceAddress(const std::string& address) override { m_login.address = address; }
    unsigned activePageIndex() const override { return m_pageIndex; }

    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        if (icon == MessageIcon::Error)
            unreachable = true;
        std::fprintf(icon == MessageIcon::Error ? stderr : stdout, "%s: %s\n", title.c_str(), text.c_str());
    }

    void returnToDeviceSearch() override {
        std::printf(
            "The box now asks a DHCP server for its address: find it again with `tessel discover`.\n");
    }

    void reloadPage(unsigned) override {
        if (m_keysToShow.empty())
            return;
        bool failed = false;
        const std::string page = ReadUtilityPage(m_login, [&failed] { failed = true; });
        if (failed) {
            showMessage("Connection Fail", "Connect", MessageIcon::Error);
            return;
        }
        for (const auto& [key, value] : ReadStateEntries(page, m_keysToShow, false))
            std::cout << key << "=" << value << "\n";
    }

  private:
    DeviceCredentials m_login;
    unsigned m_pageIndex;
    std::vector<std::string> m_keysToShow;
};

// Remembers the last reply, so that a command the box answered with its failure page is told
// apart from one it took.
class RememberingTransport final : public CommandTransport {
  public:
    CommandReply get(const std::string& url, const std::string& user, const std::string& password,
                     const std::string& referer) override {
        m_last = m_curl.get(url, user, password, referer);
        return m_last;
    }
    bool probe(const std::string& host) override { return m_curl.probe(host); }

    // The box answered the command with a redirect, and not to its failure page.
    bool taken() const {
        return m_last.headers.find(" 302") != std::string::npos &&
               m_last.headers.find("fail.htm") == std::string::npos;
    }

  private:
    CurlCommandTransport m_curl;
    CommandReply m_last;
};

// Sends a command as the console does and turns the outcome into the exit status.
int Send(const DeviceCommand& command, TerminalConsole& console) {
    CommandPauseMs = StandardCommandPauseMs;
    RememberingTransport transport;
    SendDeviceCommandTries(command, console, transport);
    if (console.unreachable)
        return BoxUnreachable;
    if (!transport.taken()) {
        std::fprintf(stderr, "the box did not take the command\n");
        return BoxRefused;
    }
    return 0;
}

int Refuse(const Refusal& refusal) {
    std::fprintf(stderr, "%s: %s\n", refusal.title.c_str(), refusal.text.c_str());
    return InputRefused;
}

// "2024/05/06" or "07:08:09" in its three parts.
std::array<std::string, 3> ThreeParts(const std::string& text, char separator) {
    // Exactly two separators are required. In "2024/05/06" they are found at 4 and 7, giving
    // "2024", "05" and "06". If the first is missing, npos is passed on, so one test covers both.
    // The parts themselves are not judged here: "//" gives three empty texts.
    const size_t first = text.find(separator);
    const size_t second = first == std::string::npos ? first : text.find(separator, first + 1);
    if (second == std::string::npos || text.find(separator, second + 1) != std::string::npos)
        throw UsageError("expected three parts separated by '" + std::string(1, separator) + "': " + text);
    return {text.substr(0, first), text.substr(first + 1, second - first - 1), text.substr(second + 1)};
}

// The date and time group as the box has it now, the way the Status page shows it.
DateTimeSettings DateTimeOfBox(const BoxState& box) {
    const bool listed = box.listedTimeServer();
    return {box.year,
            box.month,
            box.day,
            box.hour,
            box.minute,
            box.second,
            box.sntpEnabled,
            listed,
            TimeServerNames[size_t(TimeServerEntry(box.timeServer))],
            listed ? std::string() : box.timeServer,
            TimeZoneEntry(box.timeZone)};
}

bool ParseSwitch(const std::string& word) {
    if (word == "enable" || word == "on")
        return true;
    if (word == "disable" || word == "off")
        return false;
    throw UsageError("expected enable or disable, not " + word);
}

// All five are named even when a single option was given, because set-time sends the whole group.
const std::vector<std::string> DateTimeKeys = {StateKey::CurrentTime, StateKey::SntpAuto,
                                               StateKey::TimeServerMode, StateKey::TimeServer,
                                               StateKey::TimeZone};

} // namespace

int RunSetNames(const std::vector<std::string>& words) {
    const Arguments arguments(words, CredentialOptions, CredentialFlags);
    const std::string host = arguments.required(1, "HOST");
    const std::string group = arguments.required(2, "GROUP");
    const IdentityCheck check = CheckIdentity(host, group);
    if (check.refusal)
        return Refuse(*check.refusal);
    TerminalConsole console(CredentialsFrom(arguments), 0, {StateKey::HostName, StateKey::GroupName});
    return Send(IdentityCommand(check.hostName, check.groupName), console);
}

int RunSetPassword(const std::vector<std::string>& words) {
    const Arguments arguments(words, CredentialOptions, CredentialFlags);
    TerminalConsole console(CredentialsFrom(arguments), 0, {});
    const bool fromStdin = arguments.flag("--password-stdin");
    const std::string password = ReadSecret(fromStdin, NewPasswordVariable, "New password: ");
    const bool typedTwice = !fromStdin && !std::getenv(NewPasswordVariable);
    const std::string verification =
        typedTwice ? ReadSecret(false, NewPasswordVariable, "New password again: ") : password;
    if (const std::optional<Refusal> refusal = CheckNewPassword(password, verification))
        return Refuse(*refusal);
    const int status = Send(AdminPasswordCommand(password, verification), console);
    if (status == 0)
        std::printf("The box takes the new password from now on.\n");
    return status;
}

int RunSetTime(const std::vector<std::string>& words) {
    const Arguments arguments(words, {"--user", "--date", "--time", "--sntp", "--server", "--zone"},
                              CredentialFlags);
    const DeviceCredentials login = CredentialsFrom(arguments);
    bool unreadable = false;
    const std::string page = ReadUtilityPage(login, [&unreadable] { unreadable = true; });
    if (unreadable) {
        std::fprintf(stderr, "Connect: Connection Fail\n");
        return BoxUnreachable;
    }
    DateTimeSettings settings = DateTimeOfBox(ParseBoxState(page));
    if (const auto date = arguments.option("--date")) {
        const auto [year, month, day] = ThreeParts(*date, '/');
        settings.year = year;
        settings.month = month;
        settings.day = day;
    }
    if (const auto time = arguments.option("--time")) {
        const auto [hour, minute, second] = ThreeParts(*time, ':');
        settings.hour = hour;
        settings.minute = minute;
        settings.second = second;
    }
    if (const auto sntp = arguments.option("--sntp"))
        settings.sntpEnabled = ParseSwitch(*sntp);
    if (const auto server = arguments.option("--server")) {
        const bool listed =
            std::find(TimeServerNames.begin(), TimeServerNames.end(), *server) != TimeServerNames.end();
        settings.listedServerChosen = listed;
        if (listed)
            settings.listedServer = *server;
        else
            settings.typedServer = *server;
    }
    if (const auto zone = arguments.option("--zone")) {
        settings.zoneEntry = TimeZoneEntry(*zone);
        if (zone->empty() || settings.zoneEntry < 0)
            throw UsageError("the zone is a number of hours from -12 to 12");
    }
    if (const std::optional<Refusal> refusal =
            CheckTimeServer(!settings.listedServerChosen, settings.typedServer))
        return Refuse(*refusal);
    TerminalConsole console(login, 0, DateTimeKeys);
    return Send(DateTimeCommand(settings), console);
}

int RunSetDhcpServer(const std::vector<std::string>& words) {
    const Arguments arguments(words, CredentialOptions, CredentialFlags);
    const bool enabled = ParseSwitch(arguments.required(1, "enable|disable"));
    TerminalConsole console(CredentialsFrom(arguments), 0, {StateKey::DhcpServer});
    return Send(DhcpServerCommand(enabled), console);
}

int RunSetLanguage(const std::vector<std::string>& words) {
    const Arguments arguments(words, CredentialOptions, CredentialFlags);
    const int language = StrToInt(arguments.required(1, "INDEX"));
    TerminalConsole console(CredentialsFrom(arguments), 0,
                            {StateKey::DefaultLanguage, StateKey::LanguageList});
    const int status = Send(LanguageCommand(language), console);
    console.showMessage("Please restart system to apply changes!", "Language", MessageIcon::Question);
    return status;
}

int RunSetIp(const std::vector<std::string>& words) {
    const Arguments arguments(words, CredentialOptions, CredentialFlags);
    const std::string mode = arguments.required(1, "auto|static");
    if (mode != "auto" && mode != "static")
        throw UsageError("expected auto or static, not " + mode);
    const bool automatic = mode == "auto";
    StaticAddress address;
    if (!automatic) {
        const auto optional = [&arguments](size_t index) {
            return index < arguments.positional().size() ? arguments.positional()[index] : std::string();
        };
        address = {arguments.required(2, "IP"), arguments.required(3, "MASK"),
                   arguments.required(4, "GATEWAY"), optional(5), optional(6)};
        if (!IsDottedAddress(address.address)) {
            std::fprintf(stderr, "IP Infomation: the IP address must be four numbers from 0 to 255 "
                                 "separated by dots\n");
            return InputRefused;
        }
    }
    TerminalConsole console(CredentialsFrom(arguments), 1, {});
    const int status = Send(automatic ? AutomaticAddressCommand() : StaticAddressCommand(address), console);
    const std::string boxAddress = console.loginState().address;
    if (!CheckSubNet(boxAddress, FirstAdapterAddress()))
        console.showMessage("Subnet differ, Connection fail", "Search for Remote Devices",
                            MessageIcon::Information);
    return status;
}

} // namespace tessel::cli

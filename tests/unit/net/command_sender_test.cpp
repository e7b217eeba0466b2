#include "net/command_sender.h"
#include "platform/stop_scope.h"
#include "tests/support/scripted_transport.h"

#include <deque>
#include <gtest/gtest.h>

namespace tessel {
namespace {

// The defaulted comparison lets whole message lists be compared, so a test notices a missing,
// extra or reordered message as well as a changed text, title or icon. Messages are built from
// braces in several tables, which ties those to the order text, title, icon.
struct ConsoleMessage {
    std::string text, title;
    MessageIcon icon;
    bool operator==(const ConsoleMessage&) const = default;
};

// Records what a command did to its console: messages, reloads (with the credentials in force
// at that moment), searches and login state changes.
class RecordingConsole final : public CommandConsole {
  public:
    // The address has to match the host in Url below, and "old" is the password that the password
    // change test expects to see on the wire before the new one is in force.
    DeviceCredentials login{"192.168.77.21", "admin", "old"};
    unsigned activePage = 0;

    std::vector<ConsoleMessage> messages;
    // Each entry holds a copy of the login taken when the reload was asked for. A later change of
    // the login does not reach it, so a test can tell whether the password was replaced before or
    // after the reload.
    std::vector<std::pair<unsigned, DeviceCredentials>> reloads;
    int searches = 0;

    DeviceCredentials loginState() const override { return login; }
    // Both setters write into login itself, so the next loginState() and the next recorded reload
    // see the new value.
    void setLoginPassword(const std::string& password) override { login.password = password; }
    void setCurrentDeviceAddress(const std::string& address) override { login.address = address; }
    unsigned activePageIndex() const override { return activePage; }
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    void returnToDeviceSearch() override { ++searches; }
    void reloadPage(unsigned pageIndex) override { reloads.emplace_back(pageIndex, login); }
};

using testing::CutBeforeAnswer;
using testing::CutWhileRedirected;
using testing::NoConnection;
using testing::Redirected;
using testing::RedirectedToFailure;
using testing::ScriptedTransport;
using testing::SentRequest;
using testing::Unauthorized;

constexpr const char* Path = "/nas.cgi?redirect=x.htm&failure=fail.htm&type=t";
constexpr const char* Url = "http://192.168.77.21/nas.cgi?redirect=x.htm&failure=fail.htm&type=t";

// Builds an ordinary command: one try, and neither a new administrator password nor an address
// change, which the tests that need them set afterwards. The page decides how a reply is treated,
// the path what the box is asked.
DeviceCommand Command(std::string page, std::string path = Path, int tries = 1) {
    DeviceCommand command;
    command.pathAndQuery = std::move(path);
    command.page = std::move(page);
    command.tries = tries;
    return command;
}

TEST(SendDeviceCommand, SendsWithTheLoginCredentialsAndReloadsThePage) {
    RecordingConsole console;
    ScriptedTransport transport;
    EXPECT_EQ(SendDeviceCommand(Command("id.htm"), 0, console, transport).result, CommandResult::Done);
    // Compares the complete list, so a second request would fail the test just as a wrong URL,
    // user, password or referer would.
    EXPECT_EQ(transport.sent,
              (std::vector<SentRequest>{{Url, "admin", "old", "http://192.168.77.21/id.htm"}}));
    EXPECT_EQ(transport.probes, std::vector<std::string>{"192.168.77.21"});
    ASSERT_EQ(console.reloads.size(), 1u);
    EXPECT_EQ(console.reloads[0].first, 0u);
    EXPECT_TRUE(console.messages.empty());
}

TEST(CommandVerdict, SaysWhatHappenedToTheCommand) {
    const struct {
        const char* name;
        CommandReply reply;
        Verdict verdict;
    } cases[] = {
        {"redirected to its result page", Redirected, Verdict::Answered},
        {"redirected to the failure page", RedirectedToFailure, Verdict::FailurePage},
        {"cut while the redirect was followed", CutWhileRedirected, Verdict::Answered},
        {"never connected", NoConnection, Verdict::NoAnswer},
        {"connected, cut before any answer", CutBeforeAnswer, Verdict::Unconfirmed},
        {"login refused", Unauthorized, Verdict::LoginRefused},
        {"taken, then its result page refused the password it changed",
         {401, "HTTP/1.1 302 Found\r\nLocation: /sys_auth.htm\r\n\r\nHTTP/1.1 401 Unauthorized\r\n", false,
          true},
         Verdict::Answered},
        {"a page instead of a redirect", {200, "HTTP/1.1 200 OK\r\n", false, true}, Verdict::OtherAnswer},
        {"not found", {404, "HTTP/1.1 404 Not Found\r\n", false, true}, Verdict::OtherAnswer},
        {"a permanent redirect",
         {200, "HTTP/1.0 301 Moved\r\nLocation: /x.htm\r\n\r\nHTTP/1.0 200 OK\r\n", false, true},
         Verdict::Answered},
        {"a redirect's code in a header value is no redirect",
         {200, "HTTP/1.1 200 OK\r\nX-Note: 302\r\n", false, true},
         Verdict::OtherAnswer},
    };
    for (const auto& [name, reply, verdict] : cases)
        EXPECT_EQ(CommandVerdict(reply), verdict) << name;
}

TEST(SendDeviceCommand, OutcomesByPageAndReply) {
    const ConsoleMessage connectionFail{"Connection Fail", "Connect", MessageIcon::Error};
    const ConsoleMessage unconfirmed{"The command was sent, but the device did not confirm it. Check its "
                                     "settings before sending it again.",
                                     "Connect", MessageIcon::Error};
    const struct {
        const char* name;
        std::string page;
        unsigned pageIndex;
        CommandReply reply;
        bool reachable;
        CommandResult result;
        std::vector<unsigned> reloads;
        std::vector<ConsoleMessage> messages;
    } cases[] = {
        {"failure page of an ordinary command is not retried",
         "status.htm",
         0,
         RedirectedToFailure,
         true,
         CommandResult::Done,
         {0},
         {}},
        {"page index picks the page to reload",
         "status.htm",
         6,
         Redirected,
         true,
         CommandResult::Done,
         {6},
         {}},
        {"no page beyond the seventh", "status.htm", 7, Redirected, true, CommandResult::Done, {}, {}},
        {"box gone: told once, and the caller stops",
         "status.htm",
         0,
         NoConnection,
         false,
         CommandResult::Unreachable,
         {},
         {connectionFail}},
        // The request went out before the box was lost: it may have taken the command.
        {"box gone after the command went out",
         "status.htm",
         0,
         CutBeforeAnswer,
         false,
         CommandResult::Unreachable,
         {},
         {connectionFail, unconfirmed}},
        {"box gone after it took the command",
         "id.htm",
         0,
         Redirected,
         false,
         CommandResult::Unreachable,
         {},
         {connectionFail, unconfirmed}},
        {"box gone while an FTP command was refused",
         "ftp.htm",
         4,
         RedirectedToFailure,
         false,
         CommandResult::Unreachable,
         {},
         {connectionFail}},
        {"FTP command answered with the failure page",
         "ftp.htm",
         4,
         RedirectedToFailure,
         true,
         CommandResult::SendAgain,
         {},
         {}},
        {"FTP command whose request failed",
         "ftp.htm",
         4,
         NoConnection,
         true,
         CommandResult::SendAgain,
         {},
         {}},
        {"FTP command refused by the box's login",
         "ftp.htm",
         4,
         Unauthorized,
         true,
         CommandResult::SendAgain,
         {},
         {}},
        {"FTP command cut while its redirect was followed",
         "ftp.htm",
         4,
         CutWhileRedirected,
         true,
         CommandResult::Done,
         {4},
         {}},
        {"FTP command that went through", "ftp.htm", 4, Redirected, true, CommandResult::Done, {4}, {}},
        {"maintenance: nothing reloaded", "maintain.htm", 2, Redirected, true, CommandResult::Done, {}, {}},
        // A box told to restart goes quiet as soon as it answered: the probe must not judge it.
        {"restart the box took", "maintain.htm", 2, Redirected, false, CommandResult::Done, {}, {}},
        {"restart cut before its answer",
         "maintain.htm",
         2,
         CutBeforeAnswer,
         false,
         CommandResult::Done,
         {},
         {}},
        {"restart that never reached the box",
         "maintain.htm",
         2,
         NoConnection,
         false,
         CommandResult::Unreachable,
         {},
         {connectionFail}},
        {"page names are compared exactly",
         "FTP.htm",
         4,
         RedirectedToFailure,
         true,
         CommandResult::Done,
         {4},
         {}},
    };
    for (const auto& [name, page, pageIndex, reply, reachable, result, reloads, messages] : cases) {
        RecordingConsole console;
        ScriptedTransport transport;
        transport.replies = {reply};
        transport.reachable = reachable;
        EXPECT_EQ(SendDeviceCommand(Command(page), pageIndex, console, transport).result, result) << name;
        std::vector<unsigned> reloaded;
        for (const auto& reload : console.reloads)
            reloaded.push_back(reload.first);
        EXPECT_EQ(reloaded, reloads) << name;
        EXPECT_EQ(console.messages, messages) << name;
        EXPECT_EQ(transport.sent.size(), 1u) << name;
    }
}

// The page and the reply are those that give SendAgain in the table above; only the type in the
// path differs. The sender therefore has to look into the path as well as at the page name, and
// here it ends with Done and one reload.
TEST(SendDeviceCommand, AccountSwitchOfFtpIsNeverSentAgain) {
    RecordingConsole console;
    ScriptedTransport transport;
    transport.replies = {RedirectedToFailure};
    const DeviceCommand command =
        Command("ftp.htm", "/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_enabled");
    EXPECT_EQ(SendDeviceCommand(command, 4, console, transport).result, CommandResult::Done);
    EXPECT_EQ(console.reloads.size(), 1u);
}

// An empty address is caught before any traffic: neither a request nor a probe goes out. The
// result is Done rather than Unreachable, so the message is what tells the user.
TEST(SendDeviceCommand, WithoutAnAddressNothingIsSent) {
    RecordingConsole console;
    console.login.address.clear();
    ScriptedTransport transport;
    EXPECT_EQ(SendDeviceCommand(Command("id.htm"), 0, console, transport).result, CommandResult::Done);
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_TRUE(transport.probes.empty());
    EXPECT_EQ(console.messages,
              (std::vector<ConsoleMessage>{{"IP Address Error!", "Action", MessageIcon::Error}}));
}

// Guards the order of three steps: the request goes out with the password the box still knows,
// then the console's login takes the new one, then the page is reloaded. Reloading before the
// switch would record "old" and fail the last check.
TEST(SendDeviceCommand, NewAdministratorPasswordIsUsedForTheReload) {
    RecordingConsole console;
    ScriptedTransport transport;
    DeviceCommand command = Command("sys_auth.htm");
    command.newAdminPassword = "new";
    EXPECT_EQ(SendDeviceCommand(command, 0, console, transport).result, CommandResult::Done);
    EXPECT_EQ(transport.sent.at(0).password, "old");
    // ASSERT rather than EXPECT, because the next line indexes the first reload and must not run
    // on an empty list.
    ASSERT_EQ(console.reloads.size(), 1u);
    EXPECT_EQ(console.reloads[0].second.password, "new");
}

// A box that took a static address may be gone from the old one before it answered; one that
// never got the command, or answered with its failure page, keeps its old address.
TEST(SendDeviceCommand, AddressChangeFollowsTheBoxOnlyWhenItTookTheAddress) {
    // Shown for a static address that was not taken, both for a failure page and for a box that
    // was never reached.
    const ConsoleMessage notTaken{"The device did not take the new IP address; it keeps its old address",
                                  "IP Infomation", MessageIcon::Error};
    const struct {
        const char* name;
        bool automatic;
        CommandReply reply;
        bool reachable;
        std::string addressAfter;
        int searches;
        ConsoleMessage message;
    } cases[] = {
        {"automatic",
         true,
         Redirected,
         true,
         "192.168.77.21",
         1,
         {"Automatic IP, re-scan it", "IP Infomation", MessageIcon::Question}},
        {"automatic, box gone",
         true,
         NoConnection,
         false,
         "192.168.77.21",
         1,
         {"Automatic IP, re-scan it", "IP Infomation", MessageIcon::Question}},
        {"static",
         false,
         Redirected,
         true,
         "192.168.77.50",
         0,
         {"IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question}},
        {"static, box moved away while its redirect was followed",
         false,
         CutWhileRedirected,
         false,
         "192.168.77.50",
         0,
         {"IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question}},
        {"static, box moved away before it answered",
         false,
         CutBeforeAnswer,
         false,
         "192.168.77.50",
         0,
         {"IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question}},
        {"static, answered with the failure page", false, RedirectedToFailure, true, "192.168.77.21", 0,
         notTaken},
        {"static, never reached the box", false, NoConnection, false, "192.168.77.21", 0, notTaken},
    };
    for (const auto& [name, automatic, reply, reachable, addressAfter, searches, message] : cases) {
        RecordingConsole console;
        DeviceCommand command = Command("if_cgi.htm");
        // The address is empty for an automatic change, as the new one is not known in advance.
        command.addressChange = AddressChange{automatic, automatic ? "" : "192.168.77.50"};
        ScriptedTransport transport;
        transport.replies = {reply};
        transport.reachable = reachable;
        // Done in each row, even when the box was never reached: the message, not the result,
        // carries the difference. That also keeps the general "Connection Fail" message out, since
        // exactly one message is expected.
        EXPECT_EQ(SendDeviceCommand(command, 1, console, transport).result, CommandResult::Done) << name;
        EXPECT_EQ(console.login.address, addressAfter) << name;
        EXPECT_EQ(console.searches, searches) << name;
        EXPECT_EQ(console.messages, std::vector<ConsoleMessage>{message}) << name;
        // Page index 1 would be reloaded for an ordinary command; an address change does not
        // reload it.
        EXPECT_TRUE(console.reloads.empty()) << name;
    }
}

TEST(SendDeviceCommandTries, SendsAgainOnlyWhileAskedAndAtMostTheBound) {
    const struct {
        const char* name;
        std::string page;
        std::deque<CommandReply> replies;
        bool reachable;
        size_t sent;
        CommandResult result;
        size_t messages;
    } cases[] = {
        {"refused every time", "ftp.htm", {RedirectedToFailure}, true, 15, CommandResult::SendAgain, 0},
        {"refused twice, then taken",
         "ftp.htm",
         {RedirectedToFailure, RedirectedToFailure, Redirected},
         true,
         3,
         CommandResult::Done,
         0},
        {"ordinary page refused", "status.htm", {RedirectedToFailure}, true, 1, CommandResult::Done, 0},
        {"box gone: every try, told once",
         "ftp.htm",
         {NoConnection},
         false,
         15,
         CommandResult::Unreachable,
         1},
        // One lost connection costs one try, not the command: the request was never taken.
        {"first connection lost, then taken",
         "status.htm",
         {NoConnection, Redirected},
         true,
         2,
         CommandResult::Done,
         0},
        {"connections lost while the probe finds the box",
         "id.htm",
         {NoConnection},
         true,
         15,
         CommandResult::Done,
         0},
    };
    for (const auto& [name, page, replies, reachable, sent, result, messages] : cases) {
        RecordingConsole console;
        console.activePage = 4;
        ScriptedTransport transport;
        transport.replies = replies;
        transport.reachable = reachable;
        EXPECT_EQ(SendDeviceCommandTries(Command(page, Path, 15), console, transport).result, result) << name;
        EXPECT_EQ(transport.sent.size(), sent) << name;
        EXPECT_EQ(console.messages.size(), messages) << name;
    }
}

// Escape while a command runs: no probe, no message, no reload and no further try.
TEST(SendDeviceCommandTries, ACancelledWaitEndsTheCommand) {
    // Asks for the stop from inside get(), which places the cancel exactly while the request runs,
    // without a second thread or any timing.
    class CancellingTransport final : public CommandTransport {
      public:
        std::stop_source stop;
        int gets = 0;
        int probes = 0;
        CommandReply get(const std::string&, const std::string&, const std::string&,
                         const std::string&) override {
            ++gets;
            stop.request_stop();
            // A cut reply is what an interrupted request looks like. By itself it would be judged
            // CutOff, so the Cancelled expected below can only come from the stop request.
            return CutBeforeAnswer;
        }
        // Answers that the box is there, so that a probe made by mistake shows in the count and
        // not as an Unreachable result.
        bool probe(const std::string&) override { return ++probes, true; }
    } transport;
    RecordingConsole console;
    console.activePage = 4;

    // The sender gets no token as an argument; the scope is what makes this one visible to it. It
    // needs a name so that it lasts through the call, and it is declared after the transport so
    // that it ends before the stop source does.
    const StopScope scope(transport.stop.get_token());
    const CommandOutcome outcome = SendDeviceCommandTries(Command("ftp.htm", Path, 15), console, transport);

    // Done keeps the caller from trying again although fourteen tries are left; the Cancelled
    // verdict tells this end from a real success.
    EXPECT_EQ(outcome, (CommandOutcome{CommandResult::Done, Verdict::Cancelled}));
    EXPECT_EQ(transport.gets, 1);
    EXPECT_EQ(transport.probes, 0);
    EXPECT_TRUE(console.messages.empty());
    EXPECT_TRUE(console.reloads.empty());
}

} // namespace
} // namespace tessel

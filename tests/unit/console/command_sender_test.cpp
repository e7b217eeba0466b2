/*
 * Drives SendDeviceCommand and its repeating form with a console that records what was done to it
 * and a transport that answers from a script. A case sets the login state, the replies and whether
 * the box answers a probe, sends one command, and then compares the result with the recorded
 * requests, messages, reloads and searches. The result tells the caller whether to send again;
 * Done also covers commands that failed for good, so the messages and reloads are what tell
 * success from failure.
 */
#include "net/command_sender.h"

#include <deque>
#include <gtest/gtest.h>

namespace tessel {
namespace {

// The defaulted comparison includes the icon, so a right text with the wrong icon fails a test.
struct ShownMessage {
    std::string text, title;
    MessageIcon icon;
    bool operator==(const ShownMessage&) const = default;
};

// Records what a command did to its console: messages, reloads (with the credentials in force
// at that moment), searches and login state changes.
class RecordingConsole final : public CommandConsole {
  public:
    // This is live state: the setters below change it, and loginState() gives out a copy of what
    // it holds at that moment. The password differs from newPassword, which lets a test see which
    // of the two was used.
    DeviceCredentials login{"192.168.77.21", "admin", "old"};
    std::string newPassword = "new";
    bool automatic = false;
    std::string typedAddress = "192.168.77.50";
    unsigned activePage = 0;

    std::vector<ShownMessage> messages;
    // Each entry keeps its own copy of the credentials, so a change made after the reload does not
    // alter what was recorded.
    std::vector<std::pair<unsigned, DeviceCredentials>> reloads;
    int searches = 0;

    DeviceCredentials loginState() const override { return login; }
    void setLoginPassword(const std::string& password) override { login.password = password; }
    // Only the address moves; user and password stay as they were.
    void setCurrentDeviceAddress(const std::string& address) override { login.address = address; }
    std::string newAdminPassword() const override { return newPassword; }
    bool automaticAddressChosen() const override { return automatic; }
    std::string typedDeviceAddress() const override { return typedAddress; }
    unsigned activePageIndex() const override { return activePage; }
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    void returnToDeviceSearch() override { ++searches; }
    void reloadPage(unsigned pageIndex) override { reloads.emplace_back(pageIndex, login); }
};

struct SentRequest {
    std::string url, user, password, referer;
    bool operator==(const SentRequest&) const = default;
};

// Answers every GET with the scripted replies in turn (the last one again when they run out).
class ScriptedTransport final : public CommandTransport {
  public:
    // Must hold at least one reply, because get() reads the front without checking. The last field
    // of a reply marks a request that broke off.
    std::deque<CommandReply> replies{CommandReply{200, "HTTP/1.1 302 Found\r\nLocation: /id.htm\r\n", false}};
    bool reachable = true;
    std::vector<SentRequest> sent;
    std::vector<std::string> probes;

    CommandReply get(const std::string& url, const std::string& user, const std::string& password,
                     const std::string& referer) override {
        sent.push_back({url, user, password, referer});
        // Copied before the pop, which destroys the front element. Replies A, A, B give A, A, B, B
        // over four requests, and a single reply answers every request.
        CommandReply reply = replies.front();
        if (replies.size() > 1)
            replies.pop_front();
        return reply;
    }
    // The answer does not depend on the scripted replies, so a case can have a refused request
    // with a box that is still there, or one that is gone.
    bool probe(const std::string& host) override {
        probes.push_back(host);
        return reachable;
    }
};

// The headers hold both responses of a followed redirect, and the status is that of the last one.
const CommandReply Redirected{200, "HTTP/1.1 302 Found\r\nLocation: /ftp.htm\r\n\r\nHTTP/1.1 200 OK\r\n",
                              false};
// The status is 200 here too; only the Location tells a refused command from one that was taken.
const CommandReply RedirectedToFailure{
    200, "HTTP/1.1 302 Found\r\nLocation: /fail.htm\r\n\r\nHTTP/1.1 200 OK\r\n", false};
const CommandReply NoConnection{0, "", true};
// Broken off like NoConnection, but the redirect to the ordinary page had already arrived. An FTP
// command with this reply counts as done.
const CommandReply CutWhileRedirected{302, "HTTP/1.1 302 Found\r\nLocation: /ftp.htm\r\n", true};
// The request itself completed and there is no Location, so neither the failed flag nor the
// failure page gives this refusal away.
const CommandReply Unauthorized{401, "HTTP/1.1 401 Unauthorized\r\n", false};

// The cases that share this URL differ in the page argument and the reply, so their different
// outcomes do not come from the query.
constexpr const char* Url = "http://192.168.77.21/nas.cgi?redirect=x.htm&failure=fail.htm&type=t";

TEST(SendDeviceCommand, SendsWithTheLoginCredentialsAndReloadsThePage) {
    RecordingConsole console;
    ScriptedTransport transport;
    EXPECT_EQ(SendDeviceCommand(Url, "id.htm", 0, console, transport), CommandResult::Done);
    // The referer is built from the login address and the page argument, not from the redirect in
    // the URL.
    EXPECT_EQ(transport.sent,
              (std::vector<SentRequest>{{Url, "admin", "old", "http://192.168.77.21/id.htm"}}));
    // The probe gets the bare host, without scheme or path, and is made once for the command.
    EXPECT_EQ(transport.probes, std::vector<std::string>{"192.168.77.21"});
    ASSERT_EQ(console.reloads.size(), 1u);
    EXPECT_EQ(console.reloads[0].first, 0u);
    EXPECT_TRUE(console.messages.empty());
}

TEST(SendDeviceCommand, OutcomesByPageAndReply) {
    const ShownMessage connectionFail{"Connection Fail", "Connect", MessageIcon::Error};
    // Sending again needs three things together: the page is exactly ftp.htm, the reply shows no
    // redirect to an ordinary page, and the box still answers the probe. A box that is gone
    // outranks a refusal and ends in Done with one message. Page indexes 6 and 7 mark the edge: 6
    // is reloaded, 7 is not.
    const struct {
        const char* name;
        std::string page;
        unsigned pageIndex;
        CommandReply reply;
        bool reachable;
        CommandResult result;
        std::vector<unsigned> reloads;
        std::vector<ShownMessage> messages;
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
         CommandResult::Done,
         {},
         {connectionFail}},
        {"box gone while an FTP command was refused",
         "ftp.htm",
         4,
         RedirectedToFailure,
         false,
         CommandResult::Done,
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
        // A new console and transport for each row keep one row's records out of the next.
        RecordingConsole console;
        ScriptedTransport transport;
        transport.replies = {reply};
        transport.reachable = reachable;
        EXPECT_EQ(SendDeviceCommand(Url, page, pageIndex, console, transport), result) << name;
        std::vector<unsigned> reloaded;
        for (const auto& reload : console.reloads)
            reloaded.push_back(reload.first);
        EXPECT_EQ(reloaded, reloads) << name;
        EXPECT_EQ(console.messages, messages) << name;
        // Even when the result is SendAgain, just one request has gone out; repeating it is left
        // to the caller.
        EXPECT_EQ(transport.sent.size(), 1u) << name;
    }
}

TEST(SendDeviceCommand, AccountSwitchOfFtpIsNeverSentAgain) {
    RecordingConsole console;
    ScriptedTransport transport;
    transport.replies = {RedirectedToFailure};
    // Page, index and reply are those of the FTP case that asks to be sent again. Only the type in
    // this URL differs, and it turns the result into Done with a reload.
    const std::string url =
        "http://192.168.77.21/nas.cgi?redirect=ftp.htm&failure=fail.htm&type=ftps_user_enabled";
    EXPECT_EQ(SendDeviceCommand(url, "ftp.htm", 4, console, transport), CommandResult::Done);
    EXPECT_EQ(console.reloads.size(), 1u);
}

TEST(SendDeviceCommand, WithoutAnAddressNothingIsSent) {
    RecordingConsole console;
    console.login.address.clear();
    ScriptedTransport transport;
    // The result is Done although nothing went out, so a caller that repeats on SendAgain stops at
    // once instead of showing the message again.
    EXPECT_EQ(SendDeviceCommand("http:///nas.cgi", "id.htm", 0, console, transport), CommandResult::Done);
    EXPECT_TRUE(transport.sent.empty());
    EXPECT_TRUE(transport.probes.empty());
    EXPECT_EQ(console.messages,
              (std::vector<ShownMessage>{{"IP Address Error!", "Action", MessageIcon::Error}}));
}

TEST(SendDeviceCommand, NewAdministratorPasswordIsUsedForTheReload) {
    RecordingConsole console;
    ScriptedTransport transport;
    // The page name sys_auth.htm is what sets this apart from an ordinary command, as the URL is
    // the shared one.
    EXPECT_EQ(SendDeviceCommand(Url, "sys_auth.htm", 0, console, transport), CommandResult::Done);
    // The request itself must still use the old password, the one in force until the box has taken
    // the new one.
    EXPECT_EQ(transport.sent.at(0).password, "old");
    ASSERT_EQ(console.reloads.size(), 1u);
    EXPECT_EQ(console.reloads[0].second.password, "new");
}

TEST(SendDeviceCommand, AddressChangeFollowsTheBoxEvenWhenItIsGone) {
    const struct {
        const char* name;
        bool automatic;
        bool reachable;
        std::string addressAfter;
        int searches;
        ShownMessage message;
    } cases[] = {
        {"automatic",
         true,
         true,
         "192.168.77.21",
         1,
         {"Automatic IP, re-scan it", "IP Infomation", MessageIcon::Question}},
        {"automatic, box gone",
         true,
         false,
         "192.168.77.21",
         1,
         {"Automatic IP, re-scan it", "IP Infomation", MessageIcon::Question}},
        {"static",
         false,
         true,
         "192.168.77.50",
         0,
         {"IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question}},
        {"static, box moved away",
         false,
         false,
         "192.168.77.50",
         0,
         {"IP has been change, reconnect it success", "IP Infomation", MessageIcon::Question}},
    };
    for (const auto& [name, automatic, reachable, addressAfter, searches, message] : cases) {
        RecordingConsole console;
        console.automatic = automatic;
        ScriptedTransport transport;
        transport.reachable = reachable;
        EXPECT_EQ(SendDeviceCommand(Url, "if_cgi.htm", 1, console, transport), CommandResult::Done) << name;
        EXPECT_EQ(console.login.address, addressAfter) << name;
        EXPECT_EQ(console.searches, searches) << name;
        // Comparing the whole list also proves that no Connection Fail message joins the expected
        // one when the box is gone.
        EXPECT_EQ(console.messages, std::vector<ShownMessage>{message}) << name;
        EXPECT_TRUE(console.reloads.empty()) << name;
    }
}

TEST(SendDeviceCommandTries, SendsAgainOnlyWhileAskedAndAtMostTheBound) {
    // The single refusal is repeated by the transport for every request, so that row runs into the
    // bound of 15 and ends with SendAgain. In the second row the third reply is taken, which stops
    // the sending at 3.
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
        {"box gone", "ftp.htm", {NoConnection}, false, 1, CommandResult::Done, 1},
    };
    for (const auto& [name, page, replies, reachable, sent, result, messages] : cases) {
        RecordingConsole console;
        // The function takes no page index, so the console supplies one; 4 is the index the FTP
        // cases above use.
        console.activePage = 4;
        ScriptedTransport transport;
        transport.replies = replies;
        transport.reachable = reachable;
        EXPECT_EQ(SendDeviceCommandTries(Url, page, 15, console, transport), result) << name;
        EXPECT_EQ(transport.sent.size(), sent) << name;
        // A box that is gone gives one message, not one for each possible try, because its Done
        // ends the repeating after the first request.
        EXPECT_EQ(console.messages.size(), messages) << name;
    }
}

} // namespace
} // namespace tessel

#include "cli/box_session.h"

#include "cli/commands.h"
#include "net/curl_command_transport.h"

#include <cstdio>

namespace tessel::cli {
namespace {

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

} // namespace

int SendAsConsole(const DeviceCommand& command, CommandConsole& console) {
    CommandPauseMs = StandardCommandPauseMs;
    RememberingTransport transport;
    const CommandResult result = SendDeviceCommandTries(command, console, transport).result;
    if (result == CommandResult::Unreachable)
        return ExitStatus::Unreachable;
    if (result == CommandResult::SendAgain) {
        std::fprintf(stderr, "the box answered with its failure page %d times: the command was not taken\n",
                     command.tries);
        return ExitStatus::Refused;
    }
    if (!transport.taken()) {
        std::fprintf(stderr, "the box did not take the command\n");
        return ExitStatus::Refused;
    }
    return ExitStatus::Done;
}

std::optional<BoxState> BoxSession::readState() {
    bool failed = false;
    const std::string page = ReadUtilityPage(m_login, [&failed] { failed = true; });
    if (failed) {
        showMessage("Connection Fail", "Connect", MessageIcon::Error);
        return std::nullopt;
    }
    return ParseBoxState(page);
}

void BoxSession::showMessage(const std::string& text, const std::string& title, MessageIcon) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

} // namespace tessel::cli

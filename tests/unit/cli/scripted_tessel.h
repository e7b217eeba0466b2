#pragma once

#include "cli/command_environment.h"
#include "tests/support/fake_network_drives.h"
#include "tests/support/scripted_fetcher.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/scripted_upload.h"

#include <deque>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tessel::testing {

constexpr const char* ScriptedBoxAddress = "10.0.0.5";
constexpr const char* ScriptedBoxPassword = "box-secret";

// The state page as a box sends it: its header, the HTML marker, then one key="value"; line per
// entry.
HttpReply StatePage(const std::vector<std::pair<std::string, std::string>>& entries);

// What tessel wrote, a line an element, without the line ends.
std::vector<std::string> Lines(const std::string& text);

// tessel run in-process as the program runs it, against a scripted box: string streams, a scripted
// terminal and environment variables (the box's password in TESSEL_PASSWORD unless a test takes it
// away), the box's page reads and commands from scripts.
class ScriptedTessel {
  public:
    explicit ScriptedTessel(std::vector<HttpReply> pages = {Silence});
    // Against boxes of the test's own: their page reads and the transport their commands go to.
    ScriptedTessel(PageFetcher pages, CommandTransport& transport);

    // Parses the words after "tessel" and runs the command; its exit status.
    int run(const std::vector<std::string>& words);

    std::string out() const { return m_out.str(); }
    std::string err() const { return m_err.str(); }
    const ScriptedFetcher& pages() const { return m_pages; }
    // The URLs of the commands the box got, in order.
    std::vector<std::string> commandUrls() const;

    ScriptedTransport commands;
    ScriptedUpload upload;
    FakeNetworkDrives drives;
    std::map<std::string, std::string> variables;
    // The answers typed at the terminal's prompts in turn; once they run out there is no terminal.
    std::deque<std::string> terminalAnswers;
    std::vector<std::string> prompts;
    // Standard input.
    std::string input;
    // Whether the process's standard error counts as a terminal: only then is the wait line drawn.
    bool errIsTerminal = false;
    std::vector<NetworkAdapter> adapters = {{.address = "10.0.0.9", .mask = "255.255.255.0"}};

  private:
    std::ostringstream m_out;
    std::ostringstream m_err;
    ScriptedFetcher m_pages;
    PageFetcher m_fetch;
    CommandTransport& m_transport;
};

} // namespace tessel::testing

/*
 * Runs the command line in-process with an environment whose streams, terminal, variables, page
 * reads and commands come from the members of ScriptedTessel. A test sets those members, calls
 * run, then reads the output, the prompts and the sent URLs. Output and prompts pile up over
 * several runs, while standard input starts afresh at each.
 */
#include "tests/unit/cli/scripted_tessel.h"

#include "cli/command_line.h"
#include "cli/password_source.h"
#include "tests/support/state_line.h"

namespace tessel::testing {

HttpReply StatePage(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string body = "<HTML>\r\n";
    for (const auto& [key, value] : entries)
        body += Line(key, value);
    return {"HTTP/1.1 200 OK\r\n", body, HttpStatusOk, Verdict::Answered};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

ScriptedTessel::ScriptedTessel(std::vector<HttpReply> pages)
    : variables{{cli::PasswordVariable, ScriptedBoxPassword}}, m_pages(std::move(pages)),
      m_fetch(m_pages.fetcher()), m_transport(commands) {}

// Reads go to the given fetcher and commands to the given transport, so pages() sees none of these
// reads and commandUrls() stays empty unless the transport is this object's own.
ScriptedTessel::ScriptedTessel(PageFetcher pages, CommandTransport& transport)
    : variables{{cli::PasswordVariable, ScriptedBoxPassword}}, m_pages({Silence}), m_fetch(std::move(pages)),
      m_transport(transport) {}

int ScriptedTessel::run(const std::vector<std::string>& words) {
    std::istringstream in(input);
    cli::CommandEnvironment environment{
        .out = m_out,
        .err = m_err,
        .in = in,
        .errIsTerminal = errIsTerminal,
        .askTerminal = [this](const std::string& prompt, bool) -> std::optional<std::string> {
            // Checked before the prompt is recorded, so prompts holds just the questions that got
            // an answer.
            if (terminalAnswers.empty())
                return std::nullopt;
            prompts.push_back(prompt);
            std::string answer = terminalAnswers.front();
            terminalAnswers.pop_front();
            return answer;
        },
        .variable = [this](const std::string& name) -> std::optional<std::string> {
            const auto value = variables.find(name);
            return value == variables.end() ? std::nullopt : std::optional(value->second);
        },
        .fetchPage = m_fetch,
        .commands = m_transport,
        .upload = upload,
        .drives = drives,
        .adapters = [this] { return adapters; },
    };
    // The pointers borrow from words, which outlives the call.
    std::vector<const char*> argv{"tessel"};
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    return cli::RunCommandLine(int(argv.size()), argv.data(), environment);
}

std::vector<std::string> ScriptedTessel::commandUrls() const {
    std::vector<std::string> urls;
    for (const SentRequest& request : commands.sent)
        urls.push_back(request.url);
    return urls;
}

} // namespace tessel::testing

#pragma once

#include "cli/command_environment.h"
#include "cli/output_form.h"
#include "core/console/ftp_rules.h"
#include "net/box_state.h"
#include "net/command_sender.h"

#include <optional>
#include <string>
#include <vector>

namespace tessel::cli {

// The exit status of what happened at the box; every command's status comes from here.
int ExitStatusOf(Verdict verdict);

// What a verdict that is not Answered means, for standard error.
const char* VerdictMessage(Verdict verdict);

// One box as a tessel command works on it: its state page read when asked, commands sent as the
// console sends them (tries, pauses, probe), and what happened recorded as verdicts. Pages are
// read with the environment's page fetcher and commands sent with its command transport. Messages
// that report a failure go to its standard error at once; the console's other messages only once
// the command was taken, so a failed command prints no success text. After a taken command the
// session prints the given keys of the reloaded state page on standard output, as the console
// shows its page, in the given form.
class BoxSession final : public CommandConsole {
  public:
    BoxSession(CommandEnvironment& environment, DeviceCredentials login, unsigned pageIndex,
               std::vector<std::string> keysToShow = {}, OutputForm form = OutputForm::Text);

    // The body of the state page; none, with the reason told, when it was not read whole.
    std::optional<std::string> readPage();
    std::optional<BoxState> readState();
    // Sends the command with its tries (and reads the page back when it shows keys); the exit
    // status of this command.
    int send(const DeviceCommand& command);

    Verdict lastRead() const { return m_lastRead; }
    // The farthest from done of every read and command so far.
    Verdict worst() const { return m_worst; }
    int exitStatus() const { return ExitStatusOf(m_worst); }
    const std::string& address() const { return m_login.endpoint.address; }
    CommandEnvironment& environment() const { return m_environment; }

    DeviceCredentials loginState() const override { return m_login; }
    void setLoginPassword(const std::string& password) override { m_login.password = password; }
    void setCurrentDeviceAddress(const std::string& address) override { m_login.endpoint.address = address; }
    unsigned activePageIndex() const override { return m_pageIndex; }
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    void returnToDeviceSearch() override { m_searchAgain = true; }
    void reloadPage(unsigned) override { m_reloadAsked = true; }

  private:
    // Counts the tries of one exchange for the wait line.
    class WaitLineTransport final : public CommandTransport {
      public:
        explicit WaitLineTransport(const CommandEnvironment& environment)
            : m_environment(environment), m_transport(environment.commands),
              m_onTerminal(environment.errIsTerminal) {}
        CommandReply get(const DeviceCredentials& box, const std::string& pathAndQuery,
                         const std::string& referer) override;
        bool probe(const BoxEndpoint& box) override;
        // What the line names: the box and the command.
        void startCommand(std::string what, int tries);

      private:
        const CommandEnvironment& m_environment;
        CommandTransport& m_transport;
        bool m_onTerminal;
        std::string m_what;
        int m_tries = 1;
        int m_sent = 0;
    };

    void record(Verdict verdict);
    void tell(Verdict verdict) const;
    void showKeys(const std::string& page) const;

    CommandEnvironment& m_environment;
    DeviceCredentials m_login;
    unsigned m_pageIndex;
    std::vector<std::string> m_keysToShow;
    OutputForm m_form;
    WaitLineTransport m_transport;
    Verdict m_lastRead = Verdict::Answered;
    Verdict m_lastCommand = Verdict::Answered;
    Verdict m_worst = Verdict::Answered;
    bool m_sentSomething = false;
    bool m_reloadAsked = false;
    bool m_searchAgain = false;
    bool m_failureShown = false;
    std::vector<std::string> m_heldMessages;
};

// Tells that the box has nothing of that name; the exit status of refused input.
int Unlisted(std::ostream& err, const char* what, const std::string& typed);

// An account of the account list, its row, and the state page it was found on.
struct ListedAccount {
    FtpAccountRow row;
    size_t index = 0;
    BoxState box;
};

// Reads the account list and finds the account the user named in it (as MatchBoxName matches);
// none, with status set, when the page could not be read or lists no such account.
std::optional<ListedAccount> FindFtpAccount(BoxSession& session, const std::string& typed, int& status);

// Selects the account on the box as Modify does and reads the state page, which then describes
// it; none, with status set, when the box did not select it.
std::optional<BoxState> SelectFtpAccount(BoxSession& session, const FtpAccountRow& row, int& status);

} // namespace tessel::cli

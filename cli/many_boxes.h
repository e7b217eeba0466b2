#pragma once

#include "cli/command_environment.h"
#include "cli/confirmation.h"
#include "cli/output_form.h"

#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessel::cli {

// How many boxes a command works on at once unless --jobs says otherwise. Each box's exchange
// mostly waits for the box, so a few at once already overlap those waits; more would only put
// more connections (or firmware images) on the LAN at the same moment, and more boxes to be
// stopped halfway when the --timeout ends the command.
constexpr unsigned DefaultJobs = 4;
constexpr unsigned MostJobs = 64;
// How long --all collects the answers of its search, as `tessel discover` does by default.
constexpr int AllBoxesSearchSeconds = 3;

// The boxes a box command was given: the ADDRESS words, or --all; and how many at once.
struct BoxChoice {
    std::vector<std::string> words;
    bool all = false;
    unsigned jobs = DefaultJobs;

    // Several boxes, or --all: each box's result is then printed as one of many.
    bool many() const { return all || words.size() > 1; }
};

// What one box's run of a command left: its exit status and what it printed.
struct BoxRun {
    std::string address;
    int status = 0;
    std::string out;
    std::string err;
};

// A command run for one box (its address or name as the command takes it) in an environment of
// its own.
using OneBoxRun = std::function<int(const std::string& address, CommandEnvironment& environment)>;

// The answers a command asks for once for all of its boxes: the login password of each user,
// new passwords and confirmations. Each box's run reaches them from its own thread through
// SharedAnswers::ofThisThread(); the first run that needs an answer asks for it, on the
// terminal or standard input of the whole command, while the others wait for it.
class SharedAnswers final {
  public:
    // The boxes and the user each logs in as, in the order of the command line; the password
    // prompt names the boxes of its user. With passwordsFromStdin the passwords are read at once,
    // a line per user in the order the boxes name them.
    SharedAnswers(const CommandEnvironment& environment, std::vector<std::string> addresses,
                  const std::vector<std::string>& users, bool passwordsFromStdin);
    SharedAnswers(const SharedAnswers&) = delete;
    SharedAnswers& operator=(const SharedAnswers&) = delete;

    // The user's login password; none when there is none to be had.
    std::optional<std::string> password(const std::string& user, bool fromStdin);
    // What read gets in the whole command's environment, the first time this what is asked.
    using PasswordPair = std::pair<std::string, std::string>;
    PasswordPair newPassword(const std::string& what,
                             const std::function<PasswordPair(const CommandEnvironment&)>& read);
    // Whether to go on; the question names every box.
    bool confirmed(const BoxQuestion& question);

    // What the answers had to say on standard error, once (a confirmation that could not be
    // asked); taken away as it is read.
    std::string takeNotes();

    // The answers of the command whose box this thread runs; none outside such a run.
    static SharedAnswers* ofThisThread();

    // While it lives, the thread's box run takes its answers from answers.
    class Scope final {
      public:
        explicit Scope(SharedAnswers& answers);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

  private:
    // The answer asked under the key, asked with ask the first time; an interrupted or refused
    // prompt is rethrown to every box that asks after it.
    template <typename Value> struct Memo {
        std::optional<Value> value;
        std::exception_ptr failure;
    };
    template <typename Value, typename Ask>
    Value once(std::map<std::string, Memo<Value>>& memos, const std::string& key, Ask ask);

    const CommandEnvironment& m_environment;
    std::vector<std::string> m_addresses;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_boxesOfUser;
    std::mutex m_mutex;
    std::map<std::string, Memo<std::optional<std::string>>> m_passwords;
    std::map<std::string, Memo<PasswordPair>> m_newPasswords;
    std::map<std::string, Memo<bool>> m_confirmations;
    std::string m_notes;
};

// Runs the command for every box, at most `jobs` at once, each into output of its own. finished
// gets each box's run in the order of the boxes, as soon as it and those before it are over, on
// the calling thread; nothing else writes to the environment's streams meanwhile.
void RunEachBox(const std::vector<std::string>& addresses, unsigned jobs, const std::string& commandName,
                CommandEnvironment& environment, const OneBoxRun& run,
                const std::function<void(const BoxRun&)>& finished);

// The worst exit status of the runs: the highest number (0 done, 1 refused ... 70 internal, 130
// interrupted, see the exit status list); 0 when every box is done.
int WorstStatus(const std::vector<BoxRun>& runs);

// A box's result on standard output among those of several boxes: as text, each line after
// "ADDRESS: "; as --plain rows, the address as the first field; as JSON, one line
// {"address", "exit_status", "result", "messages"}, result the box's JSON value (an array when it
// printed several, null when none) and messages the lines it told on standard error.
std::string ManyBoxOutput(const BoxRun& run, OutputForm form);

// The box's lines on standard error, each after "ADDRESS: " unless it names the box already.
std::string ManyBoxMessages(const BoxRun& run);

// An exit status that a command's summary names in words of its own instead of "failed": a box
// that `settings diff` finds different has not failed.
struct OwnStatusWord {
    int status;
    const char* word;
};

// "tessel NAME: 2 of 5 boxes failed: 10.0.0.5 (exit 3), 10.0.0.7 (exit 1)"; empty when none did.
// With an own word, the boxes of that status come first under it: "tessel settings diff: 1 of 3
// boxes differ: 10.0.0.6 (exit 1); 1 of 3 boxes failed: 10.0.0.7 (exit 3)".
std::string FailureSummary(const std::string& commandName, const std::vector<BoxRun>& runs,
                           const std::optional<OwnStatusWord>& own = std::nullopt);

// The command run for each box the choice names, its results printed as ManyBoxOutput and
// ManyBoxMessages put them, then the failure summary; the worst exit status. The words are
// resolved as ResolveBox resolves one (each box with its user); --all takes the boxes that
// answer a search, in the order of their addresses. A box named twice is run once.
int RunOnManyBoxes(const BoxChoice& choice, const std::optional<std::string>& user, bool passwordStdin,
                   OutputForm form, const std::string& commandName, CommandEnvironment& environment,
                   const OneBoxRun& run, const std::optional<OwnStatusWord>& own = std::nullopt);

} // namespace tessel::cli

#include "cli/many_boxes.h"

#include "cli/command_registration.h"
#include "cli/confirmation.h"
#include "cli/credentials.h"
#include "cli/json_text.h"
#include "cli/password_source.h"
#include "cli/request_notes.h"
#include "cli/usage_error.h"
#include "cli/wait_notice.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>

namespace tessel::cli {
namespace {

// Set by a Scope on the worker that runs a box and null elsewhere, so code deep inside a command
// can find the shared answers, or learn that there are none.
thread_local SharedAnswers* t_answers = nullptr;

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined.append(joined.empty() ? "" : ", ").append(word);
    return joined;
}

// A final line break adds no empty line, but blank lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b". Empty text gives no lines.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

bool NamesTheBox(const std::string& line, const std::string& address) {
    return line.starts_with(address) && line.size() > address.size() && line[address.size()] == ':';
}

// Each line after "ADDRESS: ", unless it starts with the address already.
std::string Prefixed(const std::string& text, const std::string& address) {
    std::string prefixed;
    for (const std::string& line : LinesOf(text))
        prefixed.append(NamesTheBox(line, address) ? "" : address + ": ").append(line).append("\n");
    return prefixed;
}

// The JSON a box printed: one value, or several on lines of their own (an array of them), or
// none (null); text that is none of these stays a string.
nlohmann::ordered_json JsonResult(const std::string& out) {
    if (out.find_first_not_of(" \t\r\n") == std::string::npos)
        return nullptr;
    // The last argument turns exceptions off, so a failed parse returns a discarded value to test
    // for.
    nlohmann::ordered_json whole = nlohmann::ordered_json::parse(out, nullptr, false);
    if (!whole.is_discarded())
        return whole;
    // Two objects on two lines are not one JSON value, so the parse above fails and each line is
    // parsed alone: {"a":1} and {"a":2} become [{"a":1},{"a":2}].
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const std::string& line : LinesOf(out)) {
        if (line.empty())
            continue;
        nlohmann::ordered_json value = nlohmann::ordered_json::parse(line, nullptr, false);
        // One line that is not JSON turns the whole output into a string, so no part of it is lost
        // or mixed with parsed values.
        if (value.is_discarded())
            return WithInvalidBytesReplaced(out);
        values.push_back(std::move(value));
    }
    return values;
}

// The dotted address as a number, for the order of the boxes a search found.
uint64_t AddressNumber(std::string_view address) {
    uint64_t number = 0;
    while (!address.empty()) {
        unsigned part = 0;
        const auto [end, error] = std::from_chars(address.data(), address.data() + address.size(), part);
        if (error != std::errc{})
            return 0;
        number = number * 256 + part;
        address.remove_prefix(size_t(end - address.data()));
        if (!address.empty())
            address.remove_prefix(1);
    }
    return number;
}

// One box's run into streams of its own; a failure the command did not catch is told as the
// whole command tells it (see RunParsedCommand), among the box's messages.
BoxRun RunOneBox(const std::string& address, const std::string& commandName, const CommandEnvironment& whole,
                 bool verbose, const OneBoxRun& run) {
    std::ostringstream out;
    std::ostringstream err;
    // An empty input stream: a run that reads from it meets the end at once instead of competing
    // with other boxes for the real standard input.
    std::istringstream in;
    CommandEnvironment box{
        .out = out,
        .err = err,
        .in = in,
        // Wait lines and progress bars of several boxes would overwrite each other.
        .errIsTerminal = false,
        // Every question goes through SharedAnswers, once for all boxes.
        .askTerminal = [](const std::string&, bool) { return std::optional<std::string>(); },
        .variable = whole.variable,
        .fetchPage = {},
        .commands = whole.commands,
        .upload = whole.upload,
        .drives = whole.drives,
        .adapters = whole.adapters,
        .config = whole.config,
        .quiet = whole.quiet,
        .verbose = verbose,
    };
    // The page reads' --verbose lines go to this box's own standard error.
    box.fetchPage = NotedPageFetcher(box, whole.fetchPage);
    int status = ExitStatus::Internal;
    // This runs on a worker thread, where an escaping exception would end the whole process
    // through std::terminate. The specific handlers stand before the one for std::exception, which
    // would otherwise take any type derived from it.
    try {
        status = run(address, box);
    } catch (const PromptInterrupted&) {
        err << "tessel " << commandName << ": interrupted\n";
        status = ExitStatus::Interrupted;
    } catch (const UsageError& error) {
        err << "tessel " << commandName << ": " << error.what() << "\n";
        status = ExitStatus::Usage;
    } catch (const std::exception& error) {
        err << "tessel " << commandName << ": " << error.what() << "\n";
        status = ExitStatus::Internal;
    }
    return {address, status, out.str(), err.str()};
}

} // namespace

SharedAnswers::SharedAnswers(const CommandEnvironment& environment, std::vector<std::string> addresses,
                             const std::vector<std::string>& users, bool passwordsFromStdin)
    : m_environment(environment), m_addresses(std::move(addresses)) {
    // Groups the boxes by user, in the order the users first appear: admin, guest, admin for boxes
    // A, B, C gives admin with A and C, then guest with B. Standard input then supplies the
    // password for admin first and for guest second.
    for (size_t i = 0; i < m_addresses.size() && i < users.size(); ++i) {
        auto group = std::find_if(m_boxesOfUser.begin(), m_boxesOfUser.end(),
                                  [&](const auto& entry) { return entry.first == users[i]; });
        if (group == m_boxesOfUser.end())
            group = m_boxesOfUser.insert(m_boxesOfUser.end(), {users[i], {}});
        group->second.push_back(m_addresses[i]);
    }
    // Lines of standard input are taken in the order of the boxes, not in the order their runs
    // happen to ask.
    if (passwordsFromStdin) {
        // Filling the memos here means that later calls to password() find their value and do not
        // read standard input again. A failure leaves the constructor before any box has run.
        for (const auto& [user, boxes] : m_boxesOfUser)
            m_passwords[user].value = ReadPassword(m_environment, true, "");
    }
}

// Runs ask at most once for each key and gives every later caller the same value. The lock is held
// while asking, so only one question is open at a time and threads that need the same answer wait
// for it. Therefore ask must not call back into once or takeNotes, which lock the same mutex.
template <typename Value, typename Ask>
Value SharedAnswers::once(std::map<std::string, Memo<Value>>& memos, const std::string& key, Ask ask) {
    const std::lock_guard lock(m_mutex);
    Memo<Value>& memo = memos[key];
    if (!memo.value && !memo.failure) {
        try {
            memo.value = ask();
        } catch (...) {
            // A failure is remembered like a value and rethrown to each box that asks, so an
            // interrupted prompt does not come up again for the next box.
            memo.failure = std::current_exception();
        }
    }
    if (memo.failure)
        std::rethrow_exception(memo.failure);
    return *memo.value;
}

// The key is the user name, so boxes with the same user share one prompt, which lists them all.
std::optional<std::string> SharedAnswers::password(const std::string& user, bool fromStdin) {
    return once(m_passwords, user, [&] {
        std::vector<std::string> boxes;
        for (const auto& [boxUser, addresses] : m_boxesOfUser) {
            if (boxUser == user)
                boxes = addresses;
        }
        return ReadPassword(m_environment, fromStdin, "Password for " + user + " at " + Joined(boxes) + ": ");
    });
}

SharedAnswers::PasswordPair
SharedAnswers::newPassword(const std::string& what,
                           const std::function<PasswordPair(const CommandEnvironment&)>& read) {
    // The read gets the whole command's environment, because a box's own askTerminal never returns
    // an answer.
    return once(m_newPasswords, what, [&] { return read(m_environment); });
}

bool SharedAnswers::confirmed(const BoxQuestion& question) {
    const std::string asked = question(Joined(m_addresses));
    return once(m_confirmations, asked, [&] {
        std::ostringstream notes;
        const bool yes = AnsweredYes(m_environment, asked, notes);
        m_notes += notes.str();
        return yes;
    });
}

std::string SharedAnswers::takeNotes() {
    const std::lock_guard lock(m_mutex);
    // The stored text is emptied as it is taken, so each note is printed once.
    return std::exchange(m_notes, std::string());
}

SharedAnswers* SharedAnswers::ofThisThread() {
    return t_answers;
}

// Must be created on the thread that runs the box, as the pointer belongs to that thread. Scopes
// do not nest: the destructor sets null, not an earlier value.
SharedAnswers::Scope::Scope(SharedAnswers& answers) {
    t_answers = &answers;
}

SharedAnswers::Scope::~Scope() {
    t_answers = nullptr;
}

// Calls finished on the calling thread, once per box and in the order of addresses. If the third
// box ends first, its result waits in its slot until the first two are reported.
void RunEachBox(const std::vector<std::string>& addresses, unsigned jobs, const std::string& commandName,
                CommandEnvironment& environment, const OneBoxRun& run,
                const std::function<void(const BoxRun&)>& finished) {
    const size_t count = addresses.size();
    std::vector<std::optional<BoxRun>> runs(count);
    std::mutex mutex;
    std::condition_variable ended;
    size_t next = 0;
    // The whole command's page reads tell their requests on its own standard error; while the
    // boxes run, each box's reads tell them on the box's instead.
    const bool verbose = std::exchange(environment.verbose, false);
    const auto work = [&] {
        while (true) {
            size_t index = 0;
            {
                const std::lock_guard lock(mutex);
                // The index is claimed under the lock, so no two workers take the same box.
                if (next == count)
                    return;
                index = next++;
            }
            // Runs without the lock; holding it here would make the boxes run one after another.
            BoxRun result = RunOneBox(addresses[index], commandName, environment, verbose, run);
            {
                const std::lock_guard lock(mutex);
                runs[index] = std::move(result);
            }
            ended.notify_all();
        }
    };
    {
        // Declared after the slots, the mutex and the condition, and so destroyed before them; a
        // jthread joins in its destructor, so no worker outlives what it uses.
        std::vector<std::jthread> workers;
        // Zero jobs count as one, and there are never more threads than boxes: 8 jobs for 3 boxes
        // start 3.
        for (size_t i = 0; i < std::min<size_t>(std::max(jobs, 1U), count); ++i)
            workers.emplace_back(work);
        for (size_t index = 0; index < count; ++index) {
            std::optional<BoxRun> result;
            {
                // The number counts boxes already reported, so it can lag behind the runs that
                // have ended. The block closes before finished is called, so neither the notice
                // nor the lock is held while the result is printed.
                const WaitNotice notice("the boxes: " + std::to_string(index) + " of " +
                                            std::to_string(count) + " done",
                                        environment.errIsTerminal);
                std::unique_lock lock(mutex);
                // The condition is tested because a wake-up may be for another box, and because
                // this box may have ended before the wait began.
                ended.wait(lock, [&] { return runs[index].has_value(); });
                result = std::move(runs[index]);
            }
            finished(*result);
        }
    }
    // The workers were joined at the end of the block above, so none of them can see this change.
    environment.verbose = verbose;
}

int WorstStatus(const std::vector<BoxRun>& runs) {
    int worst = ExitStatus::Done;
    // The largest number wins, so the numeric order of the exit statuses decides which failure the
    // whole command reports. No runs give Done.
    for (const BoxRun& run : runs)
        worst = std::max(worst, run.status);
    return worst;
}

std::string ManyBoxOutput(const BoxRun& run, OutputForm form) {
    switch (form) {
    case OutputForm::Json: {
        nlohmann::ordered_json messages = nlohmann::ordered_json::array();
        for (const std::string& line : LinesOf(run.err))
            messages.push_back(WithInvalidBytesReplaced(line));
        const nlohmann::ordered_json line = {{"address", run.address},
                                             {"exit_status", run.status},
                                             {"result", JsonResult(run.out)},
                                             {"messages", messages}};
        // An indent of -1 keeps each box's object on a single line, and the replace handler
        // substitutes invalid UTF-8 instead of throwing.
        return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    }
    case OutputForm::Plain: {
        std::string rows;
        // Each row gets the address as a new first column, so rows of several boxes stay apart.
        for (const std::string& row : LinesOf(run.out))
            rows.append(run.address).append("\t").append(row).append("\n");
        return rows;
    }
    case OutputForm::Text:
        break;
    }
    return Prefixed(run.out, run.address);
}

std::string ManyBoxMessages(const BoxRun& run) {
    return Prefixed(run.err, run.address);
}

std::string FailureSummary(const std::string& commandName, const std::vector<BoxRun>& runs,
                           const std::optional<OwnStatusWord>& own) {
    std::vector<std::string> named;
    std::vector<std::string> failed;
    for (const BoxRun& run : runs) {
        if (run.status != ExitStatus::Done)
            (own && run.status == own->status ? named : failed)
                .push_back(run.address + " (exit " + std::to_string(run.status) + ")");
    }
    std::string parts;
    const std::string ofAll = " of " + std::to_string(runs.size()) + " boxes ";
    for (const auto& [boxes, word] : {std::pair{&named, own ? own->word : ""}, {&failed, "failed"}}) {
        if (!boxes->empty())
            parts += (parts.empty() ? "" : "; ") + std::to_string(boxes->size()) + ofAll + word + ": " +
                     Joined(*boxes);
    }
    return parts.empty() ? "" : "tessel " + commandName + ": " + parts + "\n";
}

int RunOnManyBoxes(const BoxChoice& choice, const std::optional<std::string>& user, bool passwordStdin,
                   OutputForm form, const std::string& commandName, CommandEnvironment& environment,
                   const OneBoxRun& run, const std::optional<OwnStatusWord>& own) {
    std::vector<std::string> words = choice.words;
    if (choice.all) {
        try {
            for (const DeviceRow& row :
                 SearchForBoxes(std::chrono::seconds(AllBoxesSearchSeconds), environment))
                words.push_back(row.address);
        } catch (const SearchPortInUse& error) {
            environment.err << "tessel " << commandName << ": " << error.what() << "\n";
            return ExitStatus::PortInUse;
        }
        std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
            return AddressNumber(a) < AddressNumber(b);
        });
        if (words.empty()) {
            environment.err << "tessel " << commandName << ": no box answered the search\n";
            return ExitStatus::NothingDone;
        }
    }
    // Every word is checked before anything is asked or sent.
    std::vector<std::string> addresses;
    std::vector<std::string> users;
    // The word each box was named by: a named box's run takes its name, and with it its user.
    std::map<std::string, std::string> wordOf;
    for (const std::string& word : words) {
        const NamedAddress box = ResolveBox(word, user, environment);
        if (!wordOf.emplace(box.address, word).second)
            continue;
        addresses.push_back(box.address);
        users.push_back(box.user);
    }
    SharedAnswers answers(environment, addresses, users, passwordStdin);
    std::vector<BoxRun> runs;
    RunEachBox(
        addresses, choice.jobs, commandName, environment,
        [&answers, &run, &wordOf](const std::string& address, CommandEnvironment& box) {
            const SharedAnswers::Scope scope(answers);
            return run(wordOf.at(address), box);
        },
        [&](const BoxRun& done) {
            environment.err << answers.takeNotes();
            environment.out << ManyBoxOutput(done, form) << std::flush;
            environment.err << ManyBoxMessages(done);
            runs.push_back(done);
        });
    environment.err << answers.takeNotes() << FailureSummary(commandName, runs, own);
    return WorstStatus(runs);
}

} // namespace tessel::cli

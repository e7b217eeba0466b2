// The simulated box's side of a request: credentials, query, commands and the request log. The
// input is lines "AUTH<TAB>METHOD<TAB>TARGET": AUTH "A" sends the box's own credentials, "-" no
// header, anything else is the header's value; TARGET is the path and its query as sent.
#include "cli/json_text.h"
#include "fuzz/property.h"
#include "platform/base64.h"
#include "sim/box_disk.h"
#include "sim/commands.h"
#include "sim/query.h"
#include "sim/request_log.h"
#include "sim/site.h"
#include "sim/state_page.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace tessel::sim::fuzz {
namespace {

using tessel::fuzz::IsValidUtf8;
using tessel::fuzz::RawQueryPairs;
using tessel::fuzz::Require;
namespace fs = std::filesystem;

const BoxSetup Setup{"NAS1", "HOME", "2.1.7", "admin", "secret", {"PUBLIC"}, {"PUBLIC", "music"}};
// The parameters the console sends passwords in.
constexpr std::string_view PasswordParameters[] = {"TF_password", "TF_passwordl", "password1", "password2",
                                                   "Account_passwd"};

// A folder of our own under /tmp holding the box's disk folder, removed when the run ends.
class DiskRoot final {
  public:
    // mkdtemp writes the final name into the pattern, so it has to be a writable array and not a
    // literal. Without a folder there is nothing to test on, hence the abort.
    DiskRoot() {
        char pattern[] = "/tmp/tessel-fuzz-sim.XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        m_root = pattern;
    }
    ~DiskRoot() { fs::remove_all(m_root); }
    // A copy would remove the folder in its destructor while the other object still uses it.
    DiskRoot(const DiskRoot&) = delete;
    DiskRoot& operator=(const DiskRoot&) = delete;

    // One level below the root, so that a folder created or moved out of the disk shows up beside
    // it, where CheckConsistent looks.
    std::string disk() const { return m_root + "/disk"; }
    const std::string& root() const { return m_root; }

  private:
    std::string m_root;
};

// A factory-fresh box on an empty disk with the setup's folders.
BoxState FreshBox(const DiskRoot& root) {
    // The folder is reused between inputs, so what the last one left must go before the disk is
    // prepared.
    fs::remove_all(root.disk());
    BoxState state = FactoryState(Setup, "10.0.0.5");
    state.diskFolder = root.disk();
    const std::optional<std::vector<std::string>> folders = PrepareDisk(state.diskFolder, state.folders);
    Require(folders.has_value(), "the disk is prepared");
    // Takes over the list PrepareDisk returns, so state and disk start out in agreement.
    state.folders = *folders;
    // Copied last, so the factory state already has the disk folder and the prepared folder list.
    state.factory = std::make_shared<const BoxState>(state);
    return state;
}

// An empty range passes, so a box without shares or passwords is consistent.
template <typename Range> bool Within(const Range& names, const std::vector<std::string>& folders) {
    return std::all_of(std::begin(names), std::end(names), [&](const auto& name) {
        return std::find(folders.begin(), folders.end(), name) != folders.end();
    });
}

// Takes its own copy, because it sorts to bring equal names together and the caller's order must
// stay.
bool Unique(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// State and disk agree, and every name the state holds is one of its folders.
void CheckConsistent(const BoxState& state, const DiskRoot& root) {
    // Reads the real directory rather than trusting the state, so a command that updates one and
    // forgets the other is caught. Both lists are sorted as copies, since neither order matters
    // here.
    std::vector<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(state.diskFolder))
        onDisk.push_back(entry.path().filename().string());
    std::vector<std::string> folders = state.folders;
    Require(Unique(folders), "no folder is listed twice");
    std::sort(folders.begin(), folders.end());
    std::sort(onDisk.begin(), onDisk.end());
    Require(folders == onDisk, "the box's folders are the disk's directories");
    // The root must hold one entry, the disk folder itself. A name such as "../x" that got through
    // to the file system would make it two.
    Require(std::distance(fs::directory_iterator(root.root()), fs::directory_iterator()) == 1,
            "nothing is left beside the disk folder");
    Require(Unique(state.shares) && Within(state.shares, state.folders), "every share is a folder, once");
    std::vector<std::string> protectedShares;
    // Passwords are stored by share name, so a share that is removed or renamed must take its
    // entry along.
    for (const auto& [share, password] : state.sharePasswords)
        protectedShares.push_back(share);
    Require(Within(protectedShares, state.shares), "only shares have passwords");
    // An empty home means that none is set, which is no folder name to look up.
    Require(state.ftp.anonymousHome.empty() || Within(std::vector{state.ftp.anonymousHome}, state.folders),
            "the anonymous home is a folder");
    for (const FtpAccount& account : state.ftp.accounts)
        Require(Within(account.folders, state.folders), "an FTP account's folders are folders");
}

// Uses the state's current credentials, not the setup's, so "A" still logs in after a command has
// changed the password. For "-" the result is a plain "-", and Respond sends no header in that
// case.
std::string Header(std::string_view auth, const BoxState& state) {
    if (auth == "A")
        return "Basic " + Base64Encode(state.user + ":" + state.password);
    return std::string(auth);
}

// A request without the box's credentials changes nothing and gets no page but the refusal.
void CheckRefused(const SiteReply& reply, const std::string& before, const std::string& after) {
    // The two texts are state pages rendered around the request, so a change is noticed as far as
    // that page shows it.
    Require(reply.status == 401 && reply.body.find("401") != std::string::npos, "a refused request gets 401");
    Require(before == after, "a refused request changes nothing");
}

// Decodes the name first, because the log keeps the query as sent: "TF%5Fpassword" is the same
// parameter as "TF_password" to the box.
bool IsPasswordParameter(std::string_view rawName) {
    const std::string name = PercentDecode(rawName);
    return std::find(std::begin(PasswordParameters), std::end(PasswordParameters), name) !=
           std::end(PasswordParameters);
}

// The log holds no password: neither a password parameter's value nor the credentials.
void CheckLogLine(const SiteRequest& request, std::string_view target, const std::string& sentHeader) {
    // JSON text must be valid UTF-8 while fuzzed bytes often are not, so each logged part is
    // repaired before it is formatted. The length check below uses this repaired header, as the
    // log does.
    const std::string header = cli::WithInvalidBytesReplaced(sentHeader);
    RequestRecord record;
    record.method = cli::WithInvalidBytesReplaced(request.method);
    record.path = cli::WithInvalidBytesReplaced(target.substr(0, target.find('?')));
    record.query = cli::WithInvalidBytesReplaced(request.rawQuery);
    record.headers = {{"Authorization", header}};
    const std::string line = FormatRequestLogLine(record);
    Require(tessel::fuzz::ParsesAsJson(line), "a log line is JSON");
    const nlohmann::json logged = nlohmann::json::parse(line);
    const std::string authorization = logged.at("headers").at("Authorization");
    // "<redacted>" is 10 characters and the blank before it one, which gives the 11. For "Basic
    // abc" the scheme is 5 long, so at most the 16 characters of "Basic <redacted>" may appear.
    const size_t scheme = std::min(header.find(' '), header.size());
    Require(authorization.ends_with("<redacted>") && authorization.size() <= scheme + 11,
            "the log holds at most the scheme of the credentials");
    // Reads the query back from the parsed log line, so it checks what was really written. An
    // empty value gives nothing away and may stay.
    for (const auto& [name, value] : RawQueryPairs(logged.at("query").get<std::string>()))
        Require(!IsPasswordParameter(name) || value.empty() || value == "<redacted>",
                "the log never holds a password parameter's value");
}

// Views into the fuzzer's data, valid while that input is being run.
struct Line {
    std::string_view auth, method, target;
};

// Splits at the first two tabs, so any further tab stays in the target. "A", "GET" and "/x?y=1"
// joined by tabs give those three parts, and a line with fewer than two tabs is no request.
std::optional<Line> ParseLine(std::string_view line) {
    const size_t first = line.find('\t');
    // Passes npos on when there is no first tab, since npos + 1 would wrap to 0 and search from
    // the start again.
    const size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    return Line{line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)};
}

void Respond(BoxState& state, const Line& line, SimClock::time_point now, const DiskRoot& root) {
    const size_t mark = line.target.find('?');
    // The path is decoded after the split at "?", so an escaped "%3F" stays part of the path. The
    // query goes on undecoded, to be split before its values are decoded.
    const std::string path = PercentDecode(line.target.substr(0, mark));
    // A named string, because the request holds only a view of it and uses it until the end of the
    // function.
    const std::string header = Header(line.auth, state);
    SiteRequest request{line.method, path,
                        mark == std::string_view::npos ? std::string_view() : line.target.substr(mark + 1),
                        line.auth == "-" ? std::nullopt : std::optional<std::string_view>(header)};
    // Comes before the snapshot, so that what it changes in the state is not blamed on the
    // request.
    FinishScan(state, now);
    // Rendered with the same time as the page after the request, so a clock on the page cannot
    // make the two differ.
    const std::string before = RenderStatePage(state, now, true);
    const SiteReply reply = RespondTo(state, request, SiteBehaviour{}, now);
    if (reply.auth.outcome != AuthOutcome::Ok)
        CheckRefused(reply, before, RenderStatePage(state, now, true));
    if (reply.status == 302)
        Require(reply.location.starts_with('/'), "a command sends the client to a page of the box");
    // Runs after each request, refused ones included, so a failure points at the line that broke
    // the state.
    CheckConsistent(state, root);
    CheckLogLine(request, line.target, header);
}

} // namespace
} // namespace tessel::sim::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel::sim;
    using namespace tessel::sim::fuzz;
    // One folder for the whole process, removed when static objects are destroyed. The box below
    // is new for each input, so inputs do not affect each other.
    static const DiskRoot root;
    BoxState state = FreshBox(root);
    // A fixed start instead of the real clock, so a stored input gives the same run each time.
    SimClock::time_point now = std::chrono::sys_days{std::chrono::January / 15 / 2024};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const size_t end = input.find('\n');
        // Lines that do not parse are skipped, but they still move the clock on by five seconds,
        // so they can serve as waiting time between commands.
        if (const std::optional<Line> line = ParseLine(input.substr(0, end)))
            Respond(state, *line, now, root);
        // The last line may lack a line feed; then the rest is removed and the loop ends.
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        now += std::chrono::seconds(5);
    }
    return 0;
}

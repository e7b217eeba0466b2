#include "sim/sim_options.h"

#include "platform/ipv4_address.h"
#include "sim/box_disk.h"
#include "sim/text_rules.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace tessel::sim {
namespace {

using OptionError = std::optional<std::string>;

struct Flag {
    std::string_view name;
    std::function<void(SimOptions&)> set;
};

// The function gets the raw value and returns an error text to refuse it, or nullopt once it is
// stored.
struct Setting {
    std::string_view name;
    std::function<OptionError(SimOptions&, const std::string&)> set;
};

// Names end up between the quotes of an option element on the state page, and each is a
// directory right inside the box's disk folder.
OptionError CheckListNames(const std::vector<std::string>& names) {
    const auto breaksMarkup = [](const std::string& name) {
        return name.find_first_of("\"<>") != std::string::npos;
    };
    // The whole list is checked for markup before the folder rules are applied, so with a bad name
    // of each kind the message quotes the markup one, even if it comes later in the list.
    const auto bad = std::find_if(names.begin(), names.end(), breaksMarkup);
    if (bad != names.end())
        return "a name may not contain '\"', '<' or '>': " + *bad;
    const auto unsafe = std::find_if(names.begin(), names.end(), [](const std::string& name) {
        return !IsSafeFolderName(name) || HasControlByte(name);
    });
    if (unsafe != names.end())
        return "not a folder name: " + *unsafe;
    return std::nullopt;
}

// Built on the first call and returned by reference. The parser takes begin() and end() from
// separate calls, which is valid only because both refer to the same vector; returning a copy
// would break the search.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--silent", [](SimOptions& o) { o.silent = true; }},
        {"--no-discovery", [](SimOptions& o) { o.discovery = false; }},
        {"--no-web", [](SimOptions& o) { o.web = false; }},
        {"--auth-no-html", [](SimOptions& o) { o.unauthorizedWithoutHtml = true; }},
        {"--keep-alive", [](SimOptions& o) { o.keepAlive = true; }},
        {"--no-answer", [](SimOptions& o) { o.noAnswer = true; }},
        {"--drip", [](SimOptions& o) { o.drip = true; }},
        {"--endless", [](SimOptions& o) { o.endless = true; }},
        {"--no-html-marker", [](SimOptions& o) { o.stateHtmlMarker = false; }},
        {"--fail-commands", [](SimOptions& o) { o.failCommands = true; }},
        {"--refuse-images", [](SimOptions& o) { o.refuseImages = true; }},
        {"--scan-errors", [](SimOptions& o) { o.scanErrors = true; }},
        {"--help", [](SimOptions& o) { o.help = true; }},
        {"--version", [](SimOptions& o) { o.version = true; }},
    };
    return flags;
}

const std::vector<Setting>& Settings() {
    const auto text = [](std::string SimOptions::*member) {
        return [member](SimOptions& o, const std::string& value) -> OptionError {
            o.*member = value;
            return std::nullopt;
        };
    };
    // A whole number, zero or more, of the unit named in the refusal.
    const auto count = [](const char* name, auto SimOptions::*member, const char* unit) {
        return [name, member, unit](SimOptions& o, const std::string& value) -> OptionError {
            const std::optional<int> number = ParseDecimal(value);
            if (!number || *number < 0)
                return std::string(name) + " needs a number of " + unit + ", not: " + value;
            o.*member = static_cast<std::remove_reference_t<decltype(o.*member)>>(*number);
            return std::nullopt;
        };
    };
    static const std::vector<Setting> settings = {
        {"--address",
         [](SimOptions& o, const std::string& value) -> OptionError {
             if (!ParseIPv4(value))
                 return "not an IPv4 address: " + value;
             if (std::find(o.addresses.begin(), o.addresses.end(), value) != o.addresses.end())
                 return "address given twice: " + value;
             o.addresses.push_back(value);
             return std::nullopt;
         }},
        {"--disk-name", text(&SimOptions::diskName)},
        {"--group-name", text(&SimOptions::groupName)},
        {"--firmware", text(&SimOptions::firmware)},
        {"--user", text(&SimOptions::user)},
        {"--shares",
         [](SimOptions& o, const std::string& value) {
             o.shares = SplitList(value);
             return CheckListNames(o.shares);
         }},
        {"--folders",
         [](SimOptions& o, const std::string& value) {
             o.folders = SplitList(value);
             return CheckListNames(*o.folders);
         }},
        {"--request-log", text(&SimOptions::requestLog)},
        {"--reboot-seconds", count("--reboot-seconds", &SimOptions::rebootSeconds, "seconds")},
        {"--max-image", count("--max-image", &SimOptions::maxImageBytes, "bytes")},
        {"--slow-ms", count("--slow-ms", &SimOptions::slowMs, "milliseconds")},
        {"--state-padding", count("--state-padding", &SimOptions::statePadding, "bytes")},
        {"--on-address-change", text(&SimOptions::addressChangeProgram)},
        {"--disk-dir", text(&SimOptions::diskDir)},
        {"--scan-seconds", count("--scan-seconds", &SimOptions::scanSeconds, "seconds")},
        {"--fail-first", count("--fail-first", &SimOptions::failFirst, "commands")},
        {"--fail-command", count("--fail-command", &SimOptions::failCommand, "commands")},
        {"--on-share-change", text(&SimOptions::shareChangeProgram)},
        {"--ready-file", text(&SimOptions::readyFile)},
    };
    return settings;
}

} // namespace

// On success the options are set and the error is empty; on failure only the error is set, so
// callers test the options first. --help and --version do not end the parse: an unknown option
// after them is still an error.
ParsedOptions ParseSimOptions(const std::vector<std::string>& arguments) {
    SimOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The whole argument must match, so "--user=bob" is an unknown option, while "--user"
        // followed by "bob" works.
        const auto flag = std::find_if(Flags().begin(), Flags().end(),
                                       [&](const Flag& candidate) { return candidate.name == argument; });
        if (flag != Flags().end()) {
            flag->set(options);
            continue;
        }
        const auto setting =
            std::find_if(Settings().begin(), Settings().end(),
                         [&](const Setting& candidate) { return candidate.name == argument; });
        if (setting == Settings().end())
            return {std::nullopt, "unknown option: " + argument};
        if (i + 1 == arguments.size())
            return {std::nullopt, argument + " needs a value"};
        // The increment consumes the value, whatever it looks like: "--user --silent" sets the
        // user to "--silent" and leaves the flag off.
        if (const OptionError error = setting->set(options, arguments[++i]))
            return {std::nullopt, *error};
    }
    if (options.addresses.empty())
        options.addresses.push_back("127.0.0.1");
    // main dereferences folders without a test, so it must hold a list, even an empty one,
    // whenever parsing succeeds.
    if (!options.folders)
        options.folders.emplace();
    // A share is a folder too.
    for (const auto& share : options.shares) {
        // Given folders keep their order and missing shares follow: folders a,b with shares b,c
        // give a,b,c. Searching the growing list also adds a share named twice only once.
        if (std::find(options.folders->begin(), options.folders->end(), share) == options.folders->end())
            options.folders->push_back(share);
    }
    return {options, ""};
}

const char* const SimUsage = R"(usage: tessel-sim [options]
  --address A           IPv4 address of a box (repeatable; default 127.0.0.1)
  --disk-name TEXT      disk name (default TESSEL)
  --group-name TEXT     group name (default WORKGROUP)
  --firmware TEXT       firmware version (default 1.0.0)
  --silent              never answer a discovery request
  --no-discovery        do not open UDP port 14675
  --no-web              no web server
  --user NAME           web user (default admin); the password is read from TESSEL_SIM_PASSWORD
  --shares LIST         comma-separated shared folders (default PUBLIC)
  --folders LIST        comma-separated folders on the disk; the shares are folders as well
  --disk-dir DIR        keep each box's folders as directories in DIR/ADDRESS (default: a private
                        temporary folder, removed at the end); directories found there are folders
  --on-share-change PROGRAM   run PROGRAM ADDRESS DISK_FOLDER at start and after every change of
                        the shares; it reads NAME, FOLDER and PASSWORD of each share, each ended by
                        a NUL byte, on its standard input
  --scan-seconds N      a disk scan takes N seconds (3)
  --scan-errors         disk scans find errors
  --request-log FILE    append one JSON line per HTTP request (passwords redacted)
  --auth-no-html        answer a wrong password with 401 and no body
  --keep-alive          keep connections open after a reply
  --no-answer           accept connections and never answer
  --drip                start every answer, then send one byte a second and never end it
  --endless             start every answer, then stream its body without end
  --slow-ms N           wait N ms before each answer
  --no-html-marker      send the state page without "<HTML>"
  --state-padding N     end the state page's keys with N bytes of distinct extra keys, in whole
                        lines of 32 bytes (for timing readers of large pages)
  --fail-commands       answer every command with its failure page
  --fail-first N        answer the first N commands of each box with the failure page
  --fail-command N      answer only the Nth command of each box with the failure page
  --refuse-images       answer every firmware upload with its failure page
  --max-image N         cut the connection of an upload once its image passes N bytes
  --reboot-seconds N    stay silent for N seconds after a reboot command (5)
  --on-address-change PROGRAM   run PROGRAM OLD NEW after a static address change
  --ready-file FILE     write "ready" to FILE once every socket is bound
  --version             print the version and stop
  --help                print this text and stop
)";

} // namespace tessel::sim

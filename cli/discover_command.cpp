#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/request_notes.h"
#include "cli/usage_error.h"
#include "core/console/status_rules.h"
#include "core/discovery/device_list.h"
#include "core/discovery/request_schedule.h"
#include "core/discovery/subnet.h"
#include "platform/datagram_socket.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <utility>

namespace tessel::cli {
namespace {

using Clock = std::chrono::steady_clock;

// Requests sent to addresses (--address, --subnet) leave at most this fast, evenly spaced, so a
// range search never floods a LAN or the router in front of it: a /20 takes a little over 4 s.
constexpr int RequestsPerSecond = 1000;
// The division is a whole-number one: 1'000'000 / 1000 gives 1000 microseconds, so the 4094 hosts
// of a /20 take about 4.1 s. A rate above 1'000'000 would give a spacing of zero and end the
// pacing.
constexpr auto RequestSpacing = std::chrono::microseconds(1'000'000 / RequestsPerSecond);

constexpr size_t ColumnWidth = 16;

// The text, and after it blanks up to the column's width.
std::string Column(const std::string& text) {
    return text + std::string(ColumnWidth - std::min(text.size(), ColumnWidth), ' ');
}

std::string Row(const std::string& address, const std::string& diskName, const std::string& groupName,
                const std::string& firmwareVersion) {
    // The extra blank between columns still parts two texts when the first one fills its 16
    // characters.
    return Column(address) + " " + Column(diskName) + " " + Column(groupName) + " " + firmwareVersion + "\n";
}

std::string Table(const std::vector<DeviceRow>& rows) {
    std::string table = Row("IP Address", "Disk Name", "Group Name", "Firmware Version");
    for (const DeviceRow& row : rows)
        table += Row(row.address, row.fields.diskName, row.fields.groupName, row.fields.firmwareVersion);
    return table;
}

struct DiscoverOptions {
    int waitSeconds = 3;
    OutputForm output = OutputForm::Text;
    // A search by address: these addresses, and every host of these ranges, instead of a broadcast.
    std::vector<std::string> addresses;
    std::vector<std::string> ranges;
};

// The addresses a search by address asks, each once, in the order given.
std::vector<std::string> AddressesToAsk(const DiscoverOptions& options) {
    std::vector<std::string> all = options.addresses;
    for (const std::string& range : options.ranges) {
        const std::vector<std::string> hosts = RangeHostAddresses(range);
        all.insert(all.end(), hosts.begin(), hosts.end());
    }
    std::set<std::string> seen;
    std::vector<std::string> unique;
    for (std::string& address : all)
        if (seen.insert(address).second)
            unique.push_back(std::move(address));
    return unique;
}

// Every answer that arrives until the given time goes to the list.
void CollectUntil(DatagramSocket& socket, DeviceList& devices, Clock::time_point until) {
    // The loop ends only when a receive comes back empty and the time is up. A call whose time has
    // already passed therefore still makes one receive with a zero wait, which is what serves
    // --wait 0 and a send that is running late.
    for (;;) {
        // Rounded up, as a remainder of 0.4 ms cut to 0 would make the loop spin without waiting
        // until the time is reached.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        if (std::optional<ReceivedDatagram> datagram =
                socket.receive(std::max(left, std::chrono::milliseconds(0))))
            devices.accept(datagram->bytes, datagram->sender);
        else if (Clock::now() >= until)
            return;
    }
}

// The request once out of every adapter that can broadcast. Only the first send of a search tells
// how it went: its repeats go out of the same adapters.
void Broadcast(DatagramSocket& socket, const CommandEnvironment& environment, bool tell) {
    const std::vector<NetworkAdapter> adapters = environment.adapters();
    const SendReport report = socket.broadcastOnEveryAdapter(DiscoveryRequest(), adapters);
    if (!tell)
        return;
    if (report.sent == 0 && report.failed > 0)
        throw std::runtime_error("cannot send the search request: " + report.firstError);
    if (report.failed > 0)
        Note(environment, "The search request could not be sent from " + std::to_string(report.failed) +
                              " of the PC's addresses (" + report.firstError + ").");
    if (report.sent == 0)
        Note(environment, "No network adapter of this PC can broadcast; search by --address or --subnet.");
}

// The broadcast at each time of the search's schedule, and the answers until the search is over.
void SearchByBroadcast(DatagramSocket& socket, DeviceList& devices, std::chrono::seconds wait,
                       const CommandEnvironment& environment) {
    const Clock::time_point start = Clock::now();
    bool first = true;
    for (const std::chrono::milliseconds at : RequestSendTimes(wait)) {
        CollectUntil(socket, devices, start + at);
        Broadcast(socket, environment, std::exchange(first, false));
    }
    CollectUntil(socket, devices, start + wait);
}

struct AskReport {
    size_t failed = 0;
    std::string firstError;
};

// The request to each address at the paced rate, taking answers between the sends.
AskReport AskEach(DatagramSocket& socket, DeviceList& devices, const std::vector<std::string>& addresses) {
    AskReport report;
    const std::string request = DiscoveryRequest();
    const Clock::time_point start = Clock::now();
    for (size_t i = 0; i < addresses.size(); ++i) {
        // Each send time is counted from the start and not from the send before, so delays do not
        // add up: request 250 is due 250 ms after the start however long the earlier ones took.
        CollectUntil(socket, devices, start + RequestSpacing * i);
        if (const std::optional<std::string> error = socket.sendTo(request, addresses[i]))
            if (report.failed++ == 0)
                report.firstError = addresses[i] + ": " + *error;
    }
    return report;
}

// The request again, at the later times of the search's schedule, to each address given one by
// one that has not answered yet; then the answers until the search is over. The hosts of a range
// are asked once: a range is swept at the paced rate, and three sweeps would take three times
// its stated time.
void AskAgainUntilAnswered(DatagramSocket& socket, DeviceList& devices,
                           const std::vector<std::string>& addresses, std::chrono::seconds wait) {
    const Clock::time_point start = Clock::now();
    const std::string request = DiscoveryRequest();
    const std::vector<std::chrono::milliseconds> times = RequestSendTimes(wait);
    for (auto at = std::next(times.begin()); at != times.end(); ++at) {
        CollectUntil(socket, devices, start + *at);
        for (const std::string& address : addresses)
            if (!devices.isListed(address))
                (void)socket.sendTo(request, address);
    }
    CollectUntil(socket, devices, start + wait);
}

// The search's socket on UDP 14675; throws SearchPortInUse when another program holds the port.
std::unique_ptr<DatagramSocket> OpenSearchSocket() {
    try {
        return std::make_unique<DatagramSocket>(DiscoveryPort);
    } catch (const SocketBindError& error) {
        throw SearchPortInUse("cannot use UDP port " + std::to_string(DiscoveryPort) + " (" + error.reason() +
                              "); is Scan Tessel or another search already running?");
    }
}

int RunDiscover(const DiscoverOptions& options, CommandEnvironment& environment) {
    std::vector<std::string> addresses;
    try {
        addresses = AddressesToAsk(options);
    } catch (const std::invalid_argument& error) {
        throw UsageError(error.what());
    }
    std::unique_ptr<DatagramSocket> socket;
    try {
        socket = OpenSearchSocket();
    } catch (const SearchPortInUse& error) {
        environment.err << "tessel discover: " << error.what() << "\n";
        return ExitStatus::PortInUse;
    }
    DeviceList devices;
    const bool byAddress = !addresses.empty();
    AskReport asked;
    const std::chrono::seconds wait(options.waitSeconds);
    if (byAddress) {
        asked = AskEach(*socket, devices, addresses);
        AskAgainUntilAnswered(*socket, devices, options.addresses, wait);
    } else {
        SearchByBroadcast(*socket, devices, wait, environment);
    }
    environment.out << InForm(
        options.output, [&devices] { return Table(devices.rows()); },
        [&devices] { return DevicesJson(devices.rows()); },
        [&devices] { return DevicesPlain(devices.rows()); });
    if (asked.failed == addresses.size() && byAddress) {
        environment.err << "tessel discover: the request could not be sent to any address ("
                        << asked.firstError << ")\n";
        return ExitStatus::Unreachable;
    }
    if (asked.failed > 0)
        Note(environment, "The request could not be sent to " + std::to_string(asked.failed) + " of " +
                              std::to_string(addresses.size()) + " addresses (" + asked.firstError + ").");
    // An empty list alone does not tell a search that found nothing from output lost on the way.
    if (devices.rows().empty())
        Note(environment,
             "tessel discover: no box answered within " + std::to_string(options.waitSeconds) + " s.");
    return ExitStatus::Done;
}

// CLI11's check of a value: empty when it is good, else why not.
CLI::Validator Check(std::string name, std::string (*why)(const std::string&)) {
    return {why, std::move(name)};
}

std::string WhyNotAnAddress(const std::string& text) {
    return IsDottedAddress(text) ? "" : "\"" + text + "\" is not an IPv4 address such as 192.168.1.20";
}

std::string WhyNotARange(const std::string& text) {
    // The range is expanded only to see whether that throws, so the command line accepts just what
    // AddressesToAsk can expand later.
    try {
        (void)RangeHostAddresses(text);
        return "";
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
}

} // namespace

std::vector<DeviceRow> SearchForBoxes(std::chrono::seconds wait, const CommandEnvironment& environment) {
    const std::unique_ptr<DatagramSocket> socket = OpenSearchSocket();
    DeviceList devices;
    SearchByBroadcast(*socket, devices, wait, environment);
    return devices.rows();
}

void AddDiscoverCommand(CLI::App& tessel, CommandRun& run) {
    auto options = std::make_shared<DiscoverOptions>();
    CLI::App* command =
        tessel.add_subcommand("discover", "search the LAN for boxes, a row per box that answers");
    command->add_option("--wait", options->waitSeconds, "how long to collect answers, in seconds")
        ->check(CLI::Range(0, 600))
        ->capture_default_str();
    command
        ->add_option("--address", options->addresses,
                     "ask this address instead of broadcasting, also behind a router")
        ->check(Check("ADDRESS", WhyNotAnAddress))
        ->allow_extra_args(false);
    command
        ->add_option("--subnet", options->ranges,
                     "ask every host address of this range instead of broadcasting, e.g. 192.168.2.0/24 "
                     "(at most a /20)")
        ->check(Check("ADDRESS/PREFIX", WhyNotARange))
        ->allow_extra_args(false);
    AddOutputOptions(*command, options->output);
    AddHelpNote(*command,
                "Without --address or --subnet the request is broadcast from every network adapter,\nup to " +
                    std::to_string(RequestSends) + " times " + std::to_string(RequestRepeatSpacing.count()) +
                    " ms apart, so that one lost datagram does not hide a box.\nWith them it goes to each "
                    "address, " +
                    std::to_string(RequestsPerSecond) +
                    " requests a second at most, and the answers are\ncollected for --wait seconds after the "
                    "last one; an --address that has not answered\nis asked again as a broadcast is.\n--json "
                    "prints an array of {\"address\", \"disk_name\", \"group_name\", \"firmware_version\"};\n"
                    "--plain a row of these four per box.");
    RunWhenChosen(*command, run, RunDiscover, options);
}

} // namespace tessel::cli

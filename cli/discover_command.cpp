#include "cli/commands.h"
#include "cli/json_text.h"
#include "core/discovery/device_list.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <optional>
#include <ostream>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tessel::cli {
namespace {

constexpr uint16_t DiscoveryPort = 14675;

// The search's port is held by another program: the search cannot run, and says so.
class PortInUseError final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The discovery socket, bound like the window's: UDP 14675 on every address, broadcast allowed,
// not shared, so a port already in use is reported instead of quietly losing answers.
class DiscoveryUdpSocket final {
  public:
    DiscoveryUdpSocket() : m_fd(socket(AF_INET, SOCK_DGRAM, 0)) {
        if (m_fd < 0)
            throw std::runtime_error(std::string("cannot create a UDP socket: ") + std::strerror(errno));
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(DiscoveryPort);
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            const std::string reason = std::strerror(errno);
            close(m_fd);
            throw PortInUseError("cannot use UDP port 14675 (" + reason +
                                 "); is Scan Tessel or another search already running?");
        }
    }
    ~DiscoveryUdpSocket() { close(m_fd); }
    DiscoveryUdpSocket(const DiscoveryUdpSocket&) = delete;
    DiscoveryUdpSocket& operator=(const DiscoveryUdpSocket&) = delete;

    void broadcast(const std::string& datagram) const {
        sockaddr_in everyone{};
        everyone.sin_family = AF_INET;
        everyone.sin_port = htons(DiscoveryPort);
        everyone.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        if (sendto(m_fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&everyone),
                   sizeof everyone) < 0)
            throw std::runtime_error(std::string("cannot send the search request: ") + std::strerror(errno));
    }

    // Hands every datagram that arrives before the deadline to the callback.
    template <typename Callback>
    void receiveUntil(std::chrono::steady_clock::time_point deadline, Callback callback) {
        std::string buffer(2048, '\0');
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return;
            pollfd waiting{m_fd, POLLIN, 0};
            if (poll(&waiting, 1, int(left.count())) <= 0)
                continue;
            sockaddr_in sender{};
            socklen_t senderSize = sizeof sender;
            const ssize_t size = recvfrom(m_fd, buffer.data(), buffer.size(), 0,
                                          reinterpret_cast<sockaddr*>(&sender), &senderSize);
            if (size < 0)
                continue;
            char address[INET_ADDRSTRLEN] = {};
            inet_ntop(AF_INET, &sender.sin_addr, address, sizeof address);
            callback(std::string_view(buffer.data(), size_t(size)), std::string(address));
        }
    }

  private:
    int m_fd;
};

constexpr size_t ColumnWidth = 16;

// The text, and after it blanks up to the column's width.
std::string Column(const std::string& text) {
    return text + std::string(ColumnWidth - std::min(text.size(), ColumnWidth), ' ');
}

std::string Row(const std::string& address, const std::string& diskName, const std::string& groupName,
                const std::string& firmwareVersion) {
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
};

int RunDiscover(const DiscoverOptions& options, CommandEnvironment& environment) {
    std::vector<DeviceRow> rows;
    try {
        rows = SearchForBoxes(std::chrono::seconds(options.waitSeconds));
    } catch (const SearchPortInUse& error) {
        environment.err << "tessel discover: " << error.what() << "\n";
        return ExitStatus::PortInUse;
    }
    environment.out << InForm(
        options.output, [&rows] { return Table(rows); }, [&rows] { return DevicesJson(rows); },
        [&rows] { return DevicesPlain(rows); });
    return ExitStatus::Done;
}

} // namespace

std::vector<DeviceRow> SearchForBoxes(std::chrono::seconds wait) {
    std::optional<DiscoveryUdpSocket> socket;
    try {
        socket.emplace();
    } catch (const PortInUseError& error) {
        throw SearchPortInUse(error.what());
    }
    DeviceList devices;
    socket->broadcast(DiscoveryRequest());
    socket->receiveUntil(std::chrono::steady_clock::now() + wait,
                         [&devices](std::string_view datagram, const std::string& sender) {
                             devices.accept(datagram, sender);
                         });
    return devices.rows();
}

void AddDiscoverCommand(CLI::App& tessel, CommandRun& run) {
    auto options = std::make_shared<DiscoverOptions>();
    CLI::App* command =
        tessel.add_subcommand("discover", "search the LAN for boxes, a row per box that answers");
    command->add_option("--wait", options->waitSeconds, "how long to collect answers, in seconds")
        ->check(CLI::Range(0, 600))
        ->capture_default_str();
    AddOutputOptions(*command, options->output);
    AddHelpNote(*command, "--json prints an array of {\"address\", \"disk_name\", \"group_name\", "
                          "\"firmware_version\"};\n--plain a row of these four per box.");
    RunWhenChosen(*command, run, RunDiscover, options);
}

} // namespace tessel::cli

#pragma once

#include "core/discovery/datagram.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessel::sim {

using SimClock = std::chrono::system_clock;

struct NetworkSettings {
    std::string ipType;
    std::string address;
    std::string submask;
    std::string gateway;
    std::string primaryDns;
    std::string secondaryDns;
};

struct TimeSettings {
    bool sntpEnabled = true;
    bool manualServer = false; // the server was typed in rather than picked from the list
    std::string server;
    int zone = 0;                        // hours from UTC, -12..12
    std::chrono::seconds clockOffset{0}; // set by hand against the host's clock
};

struct DhcpServerSettings {
    bool enabled = false;
    std::string wins;
    int poolMin = 2;
    int poolMax = 254;
    int leaseDays = 1;
    int leaseHours = 0;
    int leaseMinutes = 0;
};

struct DiskInfo {
    std::string id;
    long totalMb = 0;
    long freeMb = 0;
    int idleMinutes = 0;
    std::string scanReport; // lines separated by LF
    bool scanFoundErrors = false;
    std::chrono::seconds scanDuration{3};
    bool scanFindsErrors = false;                   // what the next scan reports
    std::optional<SimClock::time_point> scanEndsAt; // while a scan runs
};

struct FtpAccount {
    int id = 0; // the box's own handle for the entry, sent back by the console
    std::string name;
    std::string password;
    bool readOnly = true;
    bool enabled = true;
    std::vector<std::string> folders;
};

struct FtpSettings {
    bool enabled = true;
    int port = 21;
    bool anonymous = false;
    bool anonymousReadOnly = true;
    std::string anonymousHome;
    std::vector<FtpAccount> accounts;
    std::optional<int> selectedAccount; // id of the account the console is editing
};

// Everything one simulated box knows about itself; the state page is rendered from it and the
// CGI commands change it.
struct BoxState {
    std::string hostName;
    std::string groupName;
    std::string firmware;
    std::string user;
    std::string password;
    NetworkSettings network;
    std::string macAddress;
    // The host folder holding the box's folders as directories; none for a box without a disk.
    std::string diskFolder;
    std::vector<std::string> folders; // in the box's order: as seeded or found, then as created
    std::vector<std::string> shares;  // in the order they were shared
    std::map<std::string, std::string> sharePasswords; // only shares that have one
    TimeSettings time;
    DhcpServerSettings dhcpServer;
    std::vector<std::string> languages;
    int language = 0;
    DiskInfo disk;
    FtpSettings ftp;
    // A reboot makes the box go silent for this long, then it answers again.
    std::chrono::seconds rebootDowntime{};
    SimClock::time_point silentUntil{};
    // Test faults: this many commands still answer with the failure page before they work; and
    // the command this many commands from now (1: the next) answers with it, 0: none.
    int commandsToFail = 0;
    int failingCommand = 0;
    // The state the factory defaults command restores; none for a box that cannot restore.
    std::shared_ptr<const BoxState> factory{};
};

// What the command line says about every box of the process.
struct BoxSetup {
    std::string diskName;
    std::string groupName;
    std::string firmware;
    std::string user;
    std::string password;
    std::vector<std::string> shares;
    std::vector<std::string> folders;
    std::chrono::seconds rebootDowntime{};
    std::chrono::seconds scanDuration{3};
    bool scanFindsErrors = false;
    int commandsToFail = 0;
    int failingCommand = 0;
};

// A shared folder as a file server serves it: its name, the host folder behind it, its password
// (empty: none).
struct ServedShare {
    std::string name;
    std::string path;
    std::string password;
    bool operator==(const ServedShare&) const = default;
};

// The box's shares in its share order.
std::vector<ServedShare> ServedShares(const BoxState& state);

// The shares for a program that serves them: for each its name, host folder and password, each
// followed by a NUL byte.
std::string ShareRecords(const std::vector<ServedShare>& shares);

// A box as it comes from the factory, living at the given address.
BoxState FactoryState(const BoxSetup& setup, const std::string& address);

// The box's wall-clock time: the host's clock moved into the box's zone and by its manual offset.
std::chrono::sys_seconds BoxLocalTime(const TimeSettings& time, SimClock::time_point now);

// What the box says about itself in a discovery answer.
DiscoveryReplyFields DiscoveryIdentity(const BoxState& state);

} // namespace tessel::sim

#pragma once

#include "discovery/datagram.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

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
    std::vector<std::string> folders;
    std::vector<std::string> shares;
    TimeSettings time;
    DhcpServerSettings dhcpServer;
    std::vector<std::string> languages;
    int language = 0;
    DiskInfo disk;
    FtpSettings ftp;
    // A reboot makes the box go silent for this long, then it answers again.
    std::chrono::seconds rebootDowntime{};
    SimClock::time_point silentUntil{};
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
};

// A box as it comes from the factory, living at the given address.
BoxState FactoryState(const BoxSetup& setup, const std::string& address);

// The box's wall-clock time: the host's clock moved into the box's zone and by its manual offset.
std::chrono::sys_seconds BoxLocalTime(const TimeSettings& time, SimClock::time_point now);

// What the box says about itself in a discovery answer.
DiscoveryReplyFields DiscoveryIdentity(const BoxState& state);

} // namespace tessel

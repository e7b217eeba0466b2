#include "sim/box_state.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace tessel::sim {
namespace {

std::array<unsigned char, 4> Octets(const std::string& address) {
    in_addr parsed{};
    inet_pton(AF_INET, address.c_str(), &parsed);
    std::array<unsigned char, 4> octets{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&parsed.s_addr);
    std::copy(bytes, bytes + octets.size(), octets.begin());
    return octets;
}

// Derived from the address so that every box of a multi-box process has its own.
std::string MacAddressFor(const std::string& address) {
    const auto octets = Octets(address);
    char text[18];
    std::snprintf(text, sizeof text, "00:11:%02X:%02X:%02X:%02X", octets[0], octets[1], octets[2], octets[3]);
    return text;
}

// The first host of the box's /24, or the last one when the box itself is the first.
std::string GatewayFor(const std::string& address) {
    const auto octets = Octets(address);
    const int host = octets[3] == 1 ? 254 : 1;
    return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." + std::to_string(octets[2]) +
           "." + std::to_string(host);
}

} // namespace

BoxState FactoryState(const BoxSetup& setup, const std::string& address) {
    BoxState state;
    state.hostName = setup.diskName;
    state.groupName = setup.groupName;
    state.firmware = setup.firmware;
    state.user = setup.user;
    state.password = setup.password;
    state.rebootDowntime = setup.rebootDowntime;
    state.commandsToFail = setup.commandsToFail;
    state.failingCommand = setup.failingCommand;
    state.network = {"DHCP CLIENT",       address,  "255.255.255.0", GatewayFor(address),
                     GatewayFor(address), "0.0.0.0"};
    state.macAddress = MacAddressFor(address);
    state.shares = setup.shares;
    state.folders = setup.folders;
    state.time.server = "pool.ntp.org";
    state.languages = {"English", "Deutsch", "Francais"};
    state.disk = {"TESSEL-HDD-500G",     476940, 102345, 15, "", false, setup.scanDuration,
                  setup.scanFindsErrors, {}};
    state.ftp.anonymousHome = setup.shares.empty() ? std::string() : setup.shares.front();
    return state;
}

std::vector<ServedShare> ServedShares(const BoxState& state) {
    std::vector<ServedShare> served;
    for (const auto& share : state.shares) {
        const auto password = state.sharePasswords.find(share);
        served.push_back({share, state.diskFolder + "/" + share,
                          password == state.sharePasswords.end() ? std::string() : password->second});
    }
    return served;
}

std::string ShareRecords(const std::vector<ServedShare>& shares) {
    std::string records;
    for (const auto& share : shares) {
        for (const std::string* field : {&share.name, &share.path, &share.password}) {
            records += *field;
            // An empty field gets its NUL too, so a record has three terminators even without a
            // password: name "a" and path "/d/a" give a, NUL, /d/a, NUL, NUL.
            records += '\0';
        }
    }
    return records;
}

std::chrono::sys_seconds BoxLocalTime(const TimeSettings& time, SimClock::time_point now) {
    // Fractions of a second are cut first: with zone 2 and no offset, 12:00:00.7 becomes 14:00:00.
    return std::chrono::floor<std::chrono::seconds>(now) + std::chrono::hours(time.zone) + time.clockOffset;
}

DiscoveryReplyFields DiscoveryIdentity(const BoxState& state) {
    return {state.hostName, state.groupName, state.firmware};
}

} // namespace tessel::sim

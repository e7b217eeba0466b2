#pragma once

#include <string>

namespace tessel {

// One command of a console page: where it goes, the page name it is sent with, and how often the
// page sends it at most while the box asks for it again.
struct DeviceCommand {
    std::string pathAndQuery;
    std::string page;
    int tries = 1;
    bool operator==(const DeviceCommand&) const = default;
};

constexpr int RepeatedCommandTries = 15;

// The URL of a command for the box at `address`.
std::string CommandUrl(const std::string& address, const DeviceCommand& command);

DeviceCommand IdentityCommand(const std::string& hostName, const std::string& groupName);
DeviceCommand AdminPasswordCommand(const std::string& password, const std::string& verification);

// The date and time group as the user left it.
struct DateTimeSettings {
    std::string year, month, day, hour, minute, second;
    bool sntpEnabled = true;
    bool listedServerChosen = true;
    std::string listedServer; // empty when no list entry is selected
    std::string typedServer;
    int zoneEntry = -1; // position in the time zone list, -1 when none is selected
};
DeviceCommand DateTimeCommand(const DateTimeSettings& settings);

DeviceCommand DhcpServerCommand(bool enabled);
// languageEntry: position in the box's language list, -1 when none is selected.
DeviceCommand LanguageCommand(int languageEntry);

struct StaticAddress {
    std::string address, subnetMask, gateway, primaryDns, secondaryDns;
};
DeviceCommand AutomaticAddressCommand();
DeviceCommand StaticAddressCommand(const StaticAddress& settings);

} // namespace tessel

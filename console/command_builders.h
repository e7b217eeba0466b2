#pragma once

#include "net/command_sender.h"

#include <string>

namespace tessel {

constexpr int RepeatedCommandTries = 15;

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

// Maintenance: each is sent once; the box restarts after the reboot.
DeviceCommand RebootCommand();
DeviceCommand FactoryDefaultsCommand();

} // namespace tessel

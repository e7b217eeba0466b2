#pragma once

#include "core/console/name_rules.h"
#include "core/console/refusal.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// How many characters the fields of the Status and IP Config pages hold: what the window cannot
// take in is never sent, so `tessel` refuses it too.
constexpr size_t NameFieldLength = 15;          // host and group name
constexpr size_t AdminPasswordFieldLength = 12; // new password and its verification
constexpr size_t YearFieldLength = 4;           // the year of the date
constexpr size_t DatePartFieldLength = 2;       // month, day, hour, minute and second
constexpr size_t TimeServerFieldLength = 64;    // a typed time server
constexpr size_t AddressFieldLength = 15;       // IP address, mask, gateway, primary DNS (not secondary)

// The host and group names as their fields hold them after the check (a name is trimmed once
// the check reaches it), and the refusal if there is one.
struct IdentityCheck {
    std::string hostName;
    std::string groupName;
    std::optional<Refusal> refusal;
};
IdentityCheck CheckIdentity(const std::string& typedHostName, const std::string& typedGroupName);

std::optional<Refusal> CheckNewPassword(const std::string& password, const std::string& verification);

// A typed server is checked as it is sent: without its leading and trailing blanks.
std::optional<Refusal> CheckTimeServer(bool typedServerChosen, const std::string& typedServer);

// The time zone list, entry i standing for i + ZoneOfFirstEntry hours, and the time servers offered.
constexpr int ZoneOfFirstEntry = -12;
extern const std::array<const char*, 25> TimeZoneTexts;
extern const std::array<const char*, 5> TimeServerNames;

// The time zone entry for the box's zone number; an empty value is the first entry, a number
// outside the list (any int) no entry (-1). A value that is no number or too large for an int
// raises ConversionError.
int TimeZoneEntry(const std::string& zoneValue);

// The list entry the box's time server names, the first one when it names none of them.
int TimeServerEntry(const std::string& server);

// The box's languages from its "#"-separated list; every part is an entry, empty ones too.
std::vector<std::string> LanguageEntries(const std::string& languageList);

// The box's language number: an empty value is 0. A value that is no number raises
// ConversionError.
int LanguageNumber(const std::string& languageValue);

// The entry a number stands for in a list of entryCount entries, -1 (none) outside the list.
int ListedEntry(int number, size_t entryCount);

// Whether the box's address type means it asks a DHCP server for its address.
bool IsAutomaticAddress(const std::string& addressType);

// Whether a typed address is four decimal numbers of at most 255, separated by dots: the program's
// rule for what is typed, which takes a leading zero ("010" is 10). The simulated box parses its
// addresses as the sockets do (ParseIPv4), which on Linux refuses one.
bool IsDottedAddress(std::string_view address);

} // namespace tessel

/*
 * Checks what is typed for the box's identity, password, time server and addresses, and turns the
 * values the box sends into positions in lists. The checks return a refusal already translated, or
 * nothing when the input passes; IsDottedAddress gives a plain yes or no. The position functions
 * differ on unknown values: some answer -1 for no entry, while TimeServerEntry falls back to the
 * first. Numbers from the box go through StrToInt, so callers must be ready for its
 * ConversionError.
 */
#include "core/console/status_rules.h"

#include "core/translation.h"
#include "platform/conversion.h"

#include <algorithm>

namespace tessel {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The message is joined from pieces: the translated prefix, the refused character, the translated
// field caption, a blank and the whole name. Just the first refused character is told.
std::optional<Refusal> InvalidNameRefusal(const std::string& name, const char* captionKey) {
    const std::optional<char> bad = FirstInvalidNameCharacter(name);
    if (!bad)
        return std::nullopt;
    return Refusal{TranslateText("Invalid value ") + *bad + TranslateText(captionKey) + " " + name,
                   TranslateText("Identification"), MessageIcon::Information};
}

} // namespace

// Position carries the meaning: TimeZoneEntry computes an entry from the zone number alone, so
// entry 0 must stay -12 and entry 12 must stay GMT. Inserting, removing or reordering a text would
// shift the zones after it.
const std::array<const char*, 25> TimeZoneTexts = {
    "(GMT-12:00)Eniwetok, Kwajalein",
    "(GMT-11:00)Midway Island, Samoa",
    "(GMT-10:00)Hawaii",
    "(GMT-09:00)Alaska",
    "(GMT-08:00)Pacific Time; Tijuana",
    "(GMT-07:00)Arizona, Mountain Time",
    "(GMT-06:00)Central Time, Tegucigalpa",
    "(GMT-05:00)Bogota, Lima,Eastern Time",
    "(GMT-04:00)Atlantic Time, Caracas, Santiago",
    "(GMT-03:00)Brasilia, Buenos Aires, Georgetown",
    "(GMT-02:00)Mid_Atlantic",
    "(GMT-01:00)Azores, Cape Verde Is.",
    "(GMT)Eniwetok, Kwajalein",
    "(GMT+01:00)Amsterdam,Vienna,Paris,Rom",
    "(GMT+02:00)Athens, Cario, Harare, Jerusalem",
    "(GMT+03:00)Kuwait, Moscow, Tehran",
    "(GMT+04:00)Abuphabi, Baku",
    "(GMT+05:00)Ekaterinburg, Karachi, Islamabad",
    "(GMT+06:00)Astana, Colombo, Dhaka",
    "(GMT+07:00)Bangkok, Hanoi, Jakarka",
    "(GMT+08:00)Beijing, Hong Kong, Singapore, Taipei",
    "(GMT+09:00)Tokyo, Dsaka, Sapporo",
    "(GMT+10:00)Brisbane, Canberra,Syndey, Hobart",
    "(GMT+11:00)Magadan, Solomooon Is.",
    "(GMT+12:00)Auckland, Fiji, Kamchatka",
};

// Public pools that answer from anywhere, the global one first.
const std::array<const char*, 5> TimeServerNames = {
    "pool.ntp.org", "time.google.com", "time.cloudflare.com", "time.nist.gov", "ntp.ripe.net",
};

IdentityCheck CheckIdentity(const std::string& typedHostName, const std::string& typedGroupName) {
    // Both names start as typed, so the two early returns below hand them back with their blanks
    // still around them.
    IdentityCheck check{typedHostName, typedGroupName, std::nullopt};
    // Blanks around a name are never sent, so they count neither as a name nor as its first
    // character.
    const std::string host = TrimSpaceAndControls(typedHostName);
    const std::string group = TrimSpaceAndControls(typedGroupName);
    if (host.empty() || group.empty()) {
        check.refusal = TranslatedRefusal("Value is empty", "Identification", MessageIcon::Error);
        return check;
    }
    // front() needs a non-empty string, which the check above ensures. As the names are trimmed, "
    // 9box" is refused here too.
    if (IsDigit(host.front()) || IsDigit(group.front())) {
        check.refusal = TranslatedRefusal("First character cannot be a number (0~9)", "Identification",
                                          MessageIcon::Information);
        return check;
    }
    // The trimmed host is stored before its check, so a refused host comes back trimmed while the
    // group stays as typed.
    check.hostName = host;
    check.refusal = InvalidNameRefusal(host, TextKey("Host Name"));
    if (check.refusal)
        return check;
    check.groupName = group;
    check.refusal = InvalidNameRefusal(group, TextKey("Group Name"));
    return check;
}

std::optional<Refusal> CheckNewPassword(const std::string& password, const std::string& verification) {
    // Nothing is trimmed here, so a password made of blanks counts as filled in.
    if (password.empty() || verification.empty())
        return TranslatedRefusal("Password cannot be empty!", "Administration", MessageIcon::Information);
    if (password != verification)
        return TranslatedRefusal("New password entries do not match!", "Administration",
                                 MessageIcon::Information);
    return std::nullopt;
}

std::optional<Refusal> CheckTimeServer(bool typedServerChosen, const std::string& typedServer) {
    if (typedServerChosen && TrimSpaceAndControls(typedServer).empty())
        return TranslatedRefusal("Time server is empty", "Date and Time", MessageIcon::Information);
    return std::nullopt;
}

int TimeZoneEntry(const std::string& zoneValue) {
    if (zoneValue.empty())
        return 0;
    // The bounds come from the list itself: 25 texts starting at -12 make 12 the last zone. A
    // value of "8" gives entry 20, and "13" gives -1.
    const int zone = StrToInt(zoneValue);
    // Checked before the shift to an entry, which would overflow at the edge of int.
    const int lastZone = ZoneOfFirstEntry + int(TimeZoneTexts.size()) - 1;
    return zone < ZoneOfFirstEntry || zone > lastZone ? -1 : zone - ZoneOfFirstEntry;
}

int TimeServerEntry(const std::string& server) {
    const auto listed = std::find(TimeServerNames.begin(), TimeServerNames.end(), server);
    // The match is exact, and an unlisted server gives the same 0 as the first name. A caller that
    // must tell the two apart has to compare the names itself.
    return listed == TimeServerNames.end() ? 0 : int(listed - TimeServerNames.begin());
}

std::vector<std::string> LanguageEntries(const std::string& languageList) {
    std::vector<std::string> entries;
    size_t start = 0;
    // Each round takes the text up to the next "#" and restarts just past it. "A##B#" gives "A",
    // "", "B" and, from the line after the loop, a last "". Empty parts are kept because dropping
    // one would shift the numbers of the languages behind it.
    for (size_t end = languageList.find('#'); end != std::string::npos; end = languageList.find('#', start)) {
        entries.push_back(languageList.substr(start, end - start));
        start = end + 1;
    }
    // The list is read as if one more "#" ended it, so its last part is an entry as well.
    entries.push_back(languageList.substr(start));
    return entries;
}

int LanguageNumber(const std::string& languageValue) {
    // The number is not held against any list here; ListedEntry does that.
    return languageValue.empty() ? 0 : StrToInt(languageValue);
}

int ListedEntry(int number, size_t entryCount) {
    return number >= 0 && size_t(number) < entryCount ? number : -1;
}

bool IsAutomaticAddress(const std::string& addressType) {
    // The comparison is exact, so an empty or unknown type counts as not automatic.
    return addressType == "DHCP CLIENT";
}

bool IsDottedAddress(std::string_view address) {
    constexpr int Parts = 4;
    constexpr int LargestPart = 255;
    constexpr size_t LongestPart = 3;
    int parts = 0;
    while (true) {
        const size_t dot = address.find('.');
        const std::string_view part = address.substr(0, dot);
        // An empty part covers an empty address, a leading or trailing dot and two dots in a row.
        // The limit of three digits keeps the value below at 999 or less, so it cannot overflow.
        if (part.empty() || part.size() > LongestPart ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        int value = 0;
        for (char c : part)
            value = value * 10 + (c - '0');
        if (value > LargestPart || ++parts > Parts)
            return false;
        // No dot is left, so this was the last part: "1.2.3" arrives here with three and is
        // refused.
        if (dot == std::string_view::npos)
            return parts == Parts;
        address.remove_prefix(dot + 1);
    }
}

} // namespace tessel

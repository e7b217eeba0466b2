#include "net/box_state.h"

#include "net/page_values.h"

namespace tessel {
namespace {

using TextField = std::string BoxState::*;
using FlagField = bool BoxState::*;

struct TextStateKey {
    const char* key;
    TextField field;
};
struct FlagStateKey {
    const char* key;
    FlagField field;
};

constexpr TextStateKey TextKeys[] = {
    {StateKey::HostName, &BoxState::hostName},
    {StateKey::GroupName, &BoxState::groupName},
    {StateKey::CurrentTime, &BoxState::currentTime},
    {StateKey::Year, &BoxState::year},
    {StateKey::Month, &BoxState::month},
    {StateKey::Day, &BoxState::day},
    {StateKey::Hour, &BoxState::hour},
    {StateKey::Minute, &BoxState::minute},
    {StateKey::Second, &BoxState::second},
    {StateKey::TimeServerMode, &BoxState::timeServerMode},
    {StateKey::TimeServer, &BoxState::timeServer},
    {StateKey::TimeZone, &BoxState::timeZone},
    {StateKey::IpAddress, &BoxState::ipAddress},
    {StateKey::MacAddress, &BoxState::macAddress},
    {StateKey::FirmwareVersion, &BoxState::firmwareVersion},
    {StateKey::DiskId, &BoxState::diskId},
    {StateKey::FreeSize, &BoxState::freeSize},
    {StateKey::TotalSize, &BoxState::totalSize},
    {StateKey::DefaultLanguage, &BoxState::defaultLanguage},
    {StateKey::LanguageList, &BoxState::languageList},
    {StateKey::AddressType, &BoxState::addressType},
    {StateKey::Address, &BoxState::address},
    {StateKey::SubnetMask, &BoxState::subnetMask},
    {StateKey::Gateway, &BoxState::gateway},
    {StateKey::PrimaryDns, &BoxState::primaryDns},
    {StateKey::SecondaryDns, &BoxState::secondaryDns},
    {StateKey::Folders, &BoxState::folders},
    {StateKey::AllowedShares, &BoxState::allowedShares},
    {StateKey::DiskSleep, &BoxState::diskSleep},
    {StateKey::DiskScanErrors, &BoxState::diskScanErrors},
    {StateKey::DiskScanResult, &BoxState::diskScanResult},
    {StateKey::FtpStatus, &BoxState::ftpStatus},
    {StateKey::FtpPort, &BoxState::ftpPort},
    {StateKey::FtpFolders, &BoxState::ftpFolders},
    {StateKey::FtpAnonymousHome, &BoxState::ftpAnonymousHome},
    {StateKey::FtpAccountList, &BoxState::ftpAccountList},
    {StateKey::FtpAccount, &BoxState::ftpAccount},
    {StateKey::FtpAccountPassword, &BoxState::ftpAccountPassword},
    {StateKey::FtpAccountFolders, &BoxState::ftpAccountFolders},
};

constexpr FlagStateKey FlagKeys[] = {
    {StateKey::SntpAuto, &BoxState::sntpEnabled},
    {StateKey::DhcpServer, &BoxState::dhcpServerEnabled},
    {StateKey::FtpAnonymous, &BoxState::ftpAnonymous},
    {StateKey::FtpAnonymousReadOnly, &BoxState::ftpAnonymousReadOnly},
    {StateKey::FtpAccountReadOnly, &BoxState::ftpAccountReadOnly},
};

} // namespace

BoxState ParseBoxState(std::string_view page) {
    const QuotedValues values(page);
    BoxState state;
    for (const TextStateKey& entry : TextKeys)
        state.*entry.field = values.value(entry.key);
    for (const FlagStateKey& entry : FlagKeys)
        state.*entry.field = values.view(entry.key) == CheckedValue;
    return state;
}

} // namespace tessel

#pragma once

#include "platform/drive_mapping.h"

#include <windows.h>
#include <winnetwk.h>

namespace tessel {

// The system calls the drives make, so that a test can put its own in their place.
struct DriveCalls {
    UINT(WINAPI* getDriveType)(LPCWSTR rootPath);
    DWORD(WINAPI* getConnection)(LPCWSTR localName, LPWSTR remoteName, LPDWORD length);
    DWORD(WINAPI* addConnection2)(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags);
    // The provider's own words after ERROR_EXTENDED_ERROR.
    DWORD(WINAPI* getLastError)
    (LPDWORD error, LPWSTR text, DWORD textSize, LPWSTR provider, DWORD providerSize);
};

// GetDriveTypeW, WNetGetConnectionW, WNetAddConnection2W and WNetGetLastErrorW of the system.
DriveCalls SystemDriveCalls();

// The drive letters and network drives of Windows, through its network provider API (mpr). The
// texts cross as UTF-8 here and UTF-16 there (MultiByteToWideChar and WideCharToMultiByte with
// CP_UTF8); the result codes are the system's own, passed on unchanged.
class WindowsNetworkDrives final : public MappingNetworkDrives {
  public:
    explicit WindowsNetworkDrives(DriveCalls calls);

    DriveType driveType(const std::string& rootPath) override;
    // None when the question fails: no connection (ERROR_NOT_CONNECTED), a remembered one that is
    // unavailable now (ERROR_CONNECTION_UNAVAIL), or a name longer than the 512 characters asked
    // for (ERROR_MORE_DATA).
    std::optional<std::string> remoteNameOf(const std::string& localName) override;
    // WNetAddConnection2W with a disk resource of the local and remote names, the password (an
    // empty one is passed as such), the default user and CONNECT_UPDATE_PROFILE when remember.
    uint32_t addConnection(const DriveConnection& connection, const std::string& password,
                           bool remember) override;
    // First without a password of its own, so that the system's default user and any credentials it
    // keeps for the box are tried; only when the box refuses them is the password asked for and
    // given. A failure's detail is the system's message for its code.
    DriveMapping map(const DriveConnection& connection, const SharePassword& password,
                     bool remember) override;

  private:
    uint32_t connect(const DriveConnection& connection, const std::wstring* password, bool remember);
    std::string detailOf(uint32_t code);

    DriveCalls m_calls;
};

} // namespace tessel

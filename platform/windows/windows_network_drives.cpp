/*
 * Looks up drive letters and connects network shares through the function pointers in m_calls,
 * with text converted at each call. addConnection and map both end in connect, which builds the
 * one resource description they share. addConnection returns the bare result code, while map may
 * try twice and turns a final failure into text through detailOf. That text may come from the
 * provider's last error, so detailOf has to follow the failed call directly, on the same thread.
 */
#include "platform/windows/windows_network_drives.h"

#include "platform/windows/wide_text.h"

#include <array>
#include <string>

namespace tessel {
namespace {

// The remote name's buffer, in characters.
constexpr DWORD RemoteNameLength = 512;

// The results that mean the box wants a password other than the default user's.
bool AsksForPassword(uint32_t code) {
    return code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_PASSWORD || code == ERROR_LOGON_FAILURE;
}

DriveType DriveTypeOf(UINT type) {
    switch (type) {
    case DRIVE_NO_ROOT_DIR:
        return DriveType::NoRootDirectory;
    case DRIVE_REMOVABLE:
        return DriveType::Removable;
    case DRIVE_FIXED:
        return DriveType::Fixed;
    case DRIVE_REMOTE:
        return DriveType::Remote;
    case DRIVE_CDROM:
        return DriveType::Optical;
    case DRIVE_RAMDISK:
        return DriveType::RamDisk;
    // DRIVE_UNKNOWN lands here too, along with values that have no case above.
    default:
        return DriveType::Unknown;
    }
}

// System messages end in a line break, which would split the text they are put into: "Access is
// denied.\r\n" loses its last two characters. Breaks inside a message stay.
std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The system's message for a result code, in UTF-8.
std::string SystemMessage(uint32_t code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
    // argument, hence the cast of a pointer to a pointer. IGNORE_INSERTS leaves marks such as %1
    // alone, as there are no arguments to fill them.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0 || !text)
        return {};
    std::string message = Utf8FromWide({text, length});
    // The text is the system's allocation; it is released only after the UTF-8 copy is made.
    LocalFree(text);
    return WithoutLineEnd(std::move(message));
}

} // namespace

DriveCalls SystemDriveCalls() {
    return {GetDriveTypeW, WNetGetConnectionW, WNetAddConnection2W, WNetGetLastErrorW};
}

WindowsNetworkDrives::WindowsNetworkDrives(DriveCalls calls) : m_calls(calls) {}

DriveType WindowsNetworkDrives::driveType(const std::string& rootPath) {
    return DriveTypeOf(m_calls.getDriveType(WideFromUtf8(rootPath).c_str()));
}

std::optional<std::string> WindowsNetworkDrives::remoteNameOf(const std::string& localName) {
    std::array<wchar_t, RemoteNameLength> remote{};
    // Counted in characters, not bytes, and the terminating null needs one of them.
    DWORD length = RemoteNameLength;
    if (m_calls.getConnection(WideFromUtf8(localName).c_str(), remote.data(), &length) != NO_ERROR)
        return std::nullopt;
    // The conversion below reads up to a null, so one is put at the very end to keep it inside the
    // array.
    remote.back() = L'\0';
    return Utf8FromWide(remote.data());
}

uint32_t WindowsNetworkDrives::addConnection(const DriveConnection& connection, const std::string& password,
                                             bool remember) {
    const std::wstring widePassword = WideFromUtf8(password);
    return connect(connection, &widePassword, remember);
}

// The password is asked for at most once. If the first try gives ERROR_ACCESS_DENIED and the
// second NO_ERROR, the result is an empty DriveMapping; if the second fails too, its code is the
// one reported.
DriveMapping WindowsNetworkDrives::map(const DriveConnection& connection, const SharePassword& password,
                                       bool remember) {
    uint32_t code = connect(connection, nullptr, remember);
    if (AsksForPassword(code)) {
        const std::wstring typed = WideFromUtf8(password());
        code = connect(connection, &typed, remember);
    }
    if (code == NO_ERROR)
        return {};
    return {code, detailOf(code)};
}

// A null password asks the system for the default one; an empty one is an empty password.
uint32_t WindowsNetworkDrives::connect(const DriveConnection& connection, const std::wstring* password,
                                       bool remember) {
    // The resource takes pointers to writable text, so both names are local copies that live until
    // the call returns.
    std::wstring localName = WideFromUtf8(connection.localName);
    std::wstring remoteName = WideFromUtf8(connection.remoteName);
    NETRESOURCEW resource{};
    resource.dwScope = RESOURCE_GLOBALNET;
    resource.dwType = RESOURCETYPE_DISK;
    resource.dwDisplayType = RESOURCEDISPLAYTYPE_GENERIC;
    resource.dwUsage = RESOURCEUSAGE_CONNECTABLE;
    resource.lpLocalName = localName.data();
    resource.lpRemoteName = remoteName.data();
    resource.lpComment = nullptr;
    resource.lpProvider = nullptr;
    // The null user means the default one. CONNECT_UPDATE_PROFILE has Windows remember the
    // connection and restore it at the next logon.
    return m_calls.addConnection2(&resource, password ? password->c_str() : nullptr, nullptr,
                                  remember ? CONNECT_UPDATE_PROFILE : 0);
}

// ERROR_EXTENDED_ERROR says only that the provider has its own error, so the provider is asked for
// it. The result reads like "Name: text (provider error 53)"; if the question fails, the system's
// general message stands in.
std::string WindowsNetworkDrives::detailOf(uint32_t code) {
    if (code != ERROR_EXTENDED_ERROR)
        return SystemMessage(code);
    DWORD providerCode = 0;
    std::array<wchar_t, 1024> text{};
    std::array<wchar_t, 256> provider{};
    if (m_calls.getLastError(&providerCode, text.data(), DWORD(text.size()), provider.data(),
                             DWORD(provider.size())) != NO_ERROR)
        return SystemMessage(code);
    text.back() = L'\0';
    provider.back() = L'\0';
    return Utf8FromWide(provider.data()) + ": " + WithoutLineEnd(Utf8FromWide(text.data())) +
           " (provider error " + std::to_string(providerCode) + ")";
}

} // namespace tessel

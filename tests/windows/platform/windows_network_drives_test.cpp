/*
 * Runs WindowsNetworkDrives and the free functions around it against four replaced system calls,
 * so no real drive or network is touched. The replaced calls are free functions with no object to
 * hold state, so they take their scripted answers from one global, Fake, and write down there what
 * they were asked. A test fills Fake, calls drives, then compares both the result and the recorded
 * questions. The records pile up from call to call, so the fixture clears Fake before a test, and
 * tables that count calls clear it again for each row.
 */
#include "platform/windows/windows_network_drives.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessel {
namespace {

// What one WNetAddConnection2W call was given.
struct AddCall {
    // Copied out of the caller's NETRESOURCEW, which may be gone by the time a test looks.
    DWORD scope = 0;
    DWORD type = 0;
    DWORD displayType = 0;
    DWORD usage = 0;
    std::wstring localName;
    std::wstring remoteName;
    // Tells that the pointer was null; an empty text would count as given.
    bool noComment = false;
    bool noProvider = false;
    // nullopt is a null pointer, which asks the system for the user's default password; L"" is a
    // password that is empty. The tests depend on telling the two apart.
    std::optional<std::wstring> password;
    // True for a null user name, with which the system takes the default user.
    bool defaultUser = false;
    DWORD flags = 0;
};

// The system as the fake calls answer it, and what they were asked.
struct FakeSystem {
    // Keys are compared exactly, letter case included: the tests store roots as L"z:\\" and local
    // names as L"Z:".
    std::map<std::wstring, UINT> driveTypes;         // by root path; DRIVE_NO_ROOT_DIR for the rest
    std::map<std::wstring, DWORD> connectionResults; // by local name; ERROR_NOT_CONNECTED for the rest
    // By local name too, and copied out only where connectionResults says NO_ERROR. A name left
    // out here counts as empty.
    std::map<std::wstring, std::wstring> remoteNames;
    // A call beyond the last entry gets ERROR_BAD_NET_NAME.
    std::vector<DWORD> addResults; // one per call, in order
    std::vector<std::wstring> typeQuestions;
    std::vector<std::wstring> connectionQuestions;
    // The length as it came in, before the answer may overwrite it.
    std::vector<DWORD> connectionBufferLengths;
    std::vector<AddCall> adds;
};

// Shared by all tests of this file, so what one leaves behind would reach the next without the
// reset in SetUp.
FakeSystem Fake;

// The question is recorded even when the root is unknown, so the tests can count the letters that
// were asked about.
UINT WINAPI FakeGetDriveType(LPCWSTR rootPath) {
    Fake.typeQuestions.emplace_back(rootPath);
    const auto type = Fake.driveTypes.find(rootPath);
    return type == Fake.driveTypes.end() ? UINT(DRIVE_NO_ROOT_DIR) : type->second;
}

// Answers in three ways: an unknown name is not connected, a known one with NO_ERROR gets its
// share copied if the buffer holds it, and another code goes back with the buffer untouched.
DWORD WINAPI FakeGetConnection(LPCWSTR localName, LPWSTR remoteName, LPDWORD length) {
    Fake.connectionQuestions.emplace_back(localName);
    Fake.connectionBufferLengths.push_back(*length);
    const auto result = Fake.connectionResults.find(localName);
    if (result == Fake.connectionResults.end())
        return ERROR_NOT_CONNECTED;
    // operator[] adds an empty name for a letter that has a result but no share.
    const std::wstring& remote = Fake.remoteNames[localName];
    if (result->second == NO_ERROR) {
        // The terminating null needs room too: the 611 characters of the long share in the tests
        // need 612, more than the 512 offered, so the needed length goes back in place of the
        // name.
        if (remote.size() + 1 > *length) {
            *length = DWORD(remote.size() + 1);
            return ERROR_MORE_DATA;
        }
        // One character more than size(), so the terminating null is copied as well.
        std::copy(remote.c_str(), remote.c_str() + remote.size() + 1, remoteName);
    }
    return result->second;
}

// Copies everything into an AddCall before answering. Null names become L"(null)", since a
// std::wstring cannot be built from a null pointer, and a test then fails with a readable
// difference.
DWORD WINAPI FakeAddConnection2(LPNETRESOURCEW resource, LPCWSTR password, LPCWSTR user, DWORD flags) {
    Fake.adds.push_back(AddCall{resource->dwScope, resource->dwType, resource->dwDisplayType,
                                resource->dwUsage, resource->lpLocalName ? resource->lpLocalName : L"(null)",
                                resource->lpRemoteName ? resource->lpRemoteName : L"(null)",
                                resource->lpComment == nullptr, resource->lpProvider == nullptr,
                                password ? std::optional<std::wstring>(password) : std::nullopt,
                                user == nullptr, flags});
    // This call is already recorded, so the first one finds size 1 and takes answer 0.
    const size_t call = Fake.adds.size() - 1;
    return call < Fake.addResults.size() ? Fake.addResults[call] : DWORD(ERROR_BAD_NET_NAME);
}

// The details behind ERROR_EXTENDED_ERROR. The text ends in a line break, which the expected
// detail in the map test no longer has.
DWORD WINAPI FakeGetLastError(LPDWORD error, LPWSTR text, DWORD textSize, LPWSTR provider,
                              DWORD providerSize) {
    *error = 42;
    // wcsncpy writes at most the given number of characters and fills what is left of the buffer
    // with nulls.
    wcsncpy(text, L"the box speaks only SMB1\r\n", textSize);
    wcsncpy(provider, L"Microsoft Windows Network", providerSize);
    return NO_ERROR;
}

class WindowsNetworkDrivesTest : public ::testing::Test {
  protected:
    // Run by the framework before each test, and called by hand in the table loops.
    void SetUp() override { Fake = FakeSystem{}; }

    // Not rebuilt by SetUp: one object serves all rows of a table, while the answers change behind
    // it in Fake.
    WindowsNetworkDrives drives{
        DriveCalls{FakeGetDriveType, FakeGetConnection, FakeAddConnection2, FakeGetLastError}};
};

// Every field of the one resource description the Part names, whatever else varies.
void ExpectDiskResource(const AddCall& call, const std::wstring& local, const std::wstring& remote) {
    // The casts give both sides the same unsigned type, as the system's constants may be plain int
    // literals.
    EXPECT_EQ(call.scope, DWORD(RESOURCE_GLOBALNET));
    EXPECT_EQ(call.type, DWORD(RESOURCETYPE_DISK));
    EXPECT_EQ(call.displayType, DWORD(RESOURCEDISPLAYTYPE_GENERIC));
    EXPECT_EQ(call.usage, DWORD(RESOURCEUSAGE_CONNECTABLE));
    EXPECT_EQ(call.localName, local);
    EXPECT_EQ(call.remoteName, remote);
    EXPECT_TRUE(call.noComment);
    EXPECT_TRUE(call.noProvider);
    EXPECT_TRUE(call.defaultUser);
}

// The first row also shows that an empty share name becomes PUBLIC.
TEST_F(WindowsNetworkDrivesTest, AddConnectionPassesTheResourceAndGivesTheSystemsCode) {
    const struct {
        DriveConnection connection;
        std::string password;
        bool remember;
        DWORD result;
        std::wstring local, remote, password16;
        DWORD flags;
    } cases[] = {
        {ShareConnection("192.168.1.20", 'Z', ""), "secret", false, NO_ERROR, L"Z:",
         L"\\\\192.168.1.20\\PUBLIC", L"secret", 0},
        {ShareConnection("192.168.1.20", 'Y', "Fotos"), "secret", true, NO_ERROR, L"Y:",
         L"\\\\192.168.1.20\\Fotos", L"secret", CONNECT_UPDATE_PROFILE},
        // An empty password field is an empty password, not the request for the default one.
        {ShareConnection("10.0.0.7", 'D', "PUBLIC"), "", false, ERROR_ALREADY_ASSIGNED, L"D:",
         L"\\\\10.0.0.7\\PUBLIC", L"", 0},
        // UTF-8 in, UTF-16 to the system.
        {ShareConnection("10.0.0.7", 'X', "M\xc3\xbcller \xe6\x97\xa5"), "p\xc3\xa4ss", true,
         ERROR_INVALID_PASSWORD, L"X:", L"\\\\10.0.0.7\\M\u00fcller \u65e5", L"p\u00e4ss",
         CONNECT_UPDATE_PROFILE},
    };
    for (const auto& c : cases) {
        // Without this the second row would find two recorded calls and fail the count below.
        SetUp();
        Fake.addResults = {c.result};
        EXPECT_EQ(drives.addConnection(c.connection, c.password, c.remember), c.result)
            << c.connection.remoteName;
        // An ASSERT, because the lines after it read adds[0].
        ASSERT_EQ(Fake.adds.size(), 1u);
        ExpectDiskResource(Fake.adds[0], c.local, c.remote);
        // A null password would be nullopt and differ from L"", so the row with the empty field
        // catches the mix-up.
        EXPECT_EQ(Fake.adds[0].password, c.password16) << c.connection.remoteName;
        EXPECT_EQ(Fake.adds[0].flags, c.flags) << c.connection.remoteName;
    }
}

TEST_F(WindowsNetworkDrivesTest, EveryResultCodeComesBackUnchanged) {
    const DWORD codes[] = {NO_ERROR,
                           ERROR_ACCESS_DENIED,
                           ERROR_BAD_DEV_TYPE,
                           ERROR_BAD_NET_NAME,
                           ERROR_ALREADY_ASSIGNED,
                           ERROR_INVALID_PASSWORD,
                           ERROR_BUSY,
                           ERROR_BAD_DEVICE,
                           ERROR_DEVICE_ALREADY_REMEMBERED,
                           ERROR_NO_NET_OR_BAD_PATH,
                           ERROR_BAD_PROVIDER,
                           ERROR_CANNOT_OPEN_PROFILE,
                           ERROR_BAD_PROFILE,
                           ERROR_EXTENDED_ERROR,
                           ERROR_NO_NETWORK,
                           ERROR_CANCELLED,
                           ERROR_LOGON_FAILURE,
                           ERROR_SESSION_CREDENTIAL_CONFLICT};
    for (const DWORD code : codes) {
        SetUp();
        // Only one answer is scripted: a hidden second attempt would get ERROR_BAD_NET_NAME, which
        // differs from the other codes in the list.
        Fake.addResults = {code};
        EXPECT_EQ(drives.addConnection(ShareConnection("10.0.0.7", 'Z', ""), "pw", false), code);
    }
    // The codes the mapping window names are the system's own numbers.
    EXPECT_EQ(DriveResult::AccessDenied, DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(DriveResult::BadDeviceType, DWORD(ERROR_BAD_DEV_TYPE));
    EXPECT_EQ(DriveResult::BadNetName, DWORD(ERROR_BAD_NET_NAME));
    EXPECT_EQ(DriveResult::AlreadyAssigned, DWORD(ERROR_ALREADY_ASSIGNED));
    EXPECT_EQ(DriveResult::InvalidPassword, DWORD(ERROR_INVALID_PASSWORD));
    EXPECT_EQ(DriveResult::Busy, DWORD(ERROR_BUSY));
    EXPECT_EQ(DriveResult::BadDevice, DWORD(ERROR_BAD_DEVICE));
    EXPECT_EQ(DriveResult::DeviceAlreadyRemembered, DWORD(ERROR_DEVICE_ALREADY_REMEMBERED));
    EXPECT_EQ(DriveResult::NoNetOrBadPath, DWORD(ERROR_NO_NET_OR_BAD_PATH));
    EXPECT_EQ(DriveResult::BadProvider, DWORD(ERROR_BAD_PROVIDER));
    EXPECT_EQ(DriveResult::CannotOpenProfile, DWORD(ERROR_CANNOT_OPEN_PROFILE));
    EXPECT_EQ(DriveResult::BadProfile, DWORD(ERROR_BAD_PROFILE));
    EXPECT_EQ(DriveResult::ExtendedError, DWORD(ERROR_EXTENDED_ERROR));
    EXPECT_EQ(DriveResult::NoNetwork, DWORD(ERROR_NO_NETWORK));
    EXPECT_EQ(DriveResult::Cancelled, DWORD(ERROR_CANCELLED));
}

// Each row scripts the answers of successive attempts. In "typed one refused too" the first
// attempt gets ERROR_LOGON_FAILURE, the callback gives "typed", the second gets
// ERROR_INVALID_PASSWORD, and that last code is the result; the password is not asked for a second
// time.
TEST_F(WindowsNetworkDrivesTest, MapAsksForThePasswordOnlyWhenTheDefaultOneIsRefused) {
    const struct {
        const char* name;
        std::vector<DWORD> results;
        bool remember;
        int passwordsAsked;
        uint32_t code;
        std::string detail; // "" = none; "system" = the system's message, whatever its words
    } cases[] = {
        {"accepted at once", {NO_ERROR}, false, 0, NO_ERROR, ""},
        {"remembered", {NO_ERROR}, true, 0, NO_ERROR, ""},
        {"wrong default password", {ERROR_INVALID_PASSWORD, NO_ERROR}, false, 1, NO_ERROR, ""},
        {"logon refused", {ERROR_LOGON_FAILURE, NO_ERROR}, true, 1, NO_ERROR, ""},
        {"access denied",
         {ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
         false,
         1,
         ERROR_ACCESS_DENIED,
         "system"},
        {"typed one refused too",
         {ERROR_LOGON_FAILURE, ERROR_INVALID_PASSWORD},
         false,
         1,
         ERROR_INVALID_PASSWORD,
         "system"},
        {"no such share", {ERROR_BAD_NET_NAME}, false, 0, ERROR_BAD_NET_NAME, "system"},
        {"letter in use", {ERROR_ALREADY_ASSIGNED}, false, 0, ERROR_ALREADY_ASSIGNED, "system"},
        {"provider's own error",
         {ERROR_EXTENDED_ERROR},
         false,
         0,
         ERROR_EXTENDED_ERROR,
         "Microsoft Windows Network: the box speaks only SMB1 (provider error 42)"},
    };
    for (const auto& c : cases) {
        SetUp();
        Fake.addResults = c.results;
        int asked = 0;
        const DriveMapping mapping = drives.map(
            ShareConnection("10.0.0.7", 'Z', "Fotos"),
            [&] {
                // Counts the questions, so a row can also demand that none was put.
                ++asked;
                return std::string("typed");
            },
            c.remember);
        EXPECT_EQ(mapping.code, c.code) << c.name;
        EXPECT_EQ(asked, c.passwordsAsked) << c.name;
        // The system's wording depends on its language, so only its presence is checked; the
        // provider's text comes from FakeGetLastError and can be compared exactly.
        if (c.detail == "system") {
            EXPECT_FALSE(mapping.detail.empty()) << c.name;
        } else {
            EXPECT_EQ(mapping.detail, c.detail) << c.name;
        }
        // As many calls as scripted answers: neither a skipped second attempt nor an extra one
        // passes.
        ASSERT_EQ(Fake.adds.size(), c.results.size()) << c.name;
        for (size_t i = 0; i < Fake.adds.size(); ++i) {
            ExpectDiskResource(Fake.adds[i], L"Z:", L"\\\\10.0.0.7\\Fotos");
            // The wish to remember the drive must survive the second attempt.
            EXPECT_EQ(Fake.adds[i].flags, c.remember ? DWORD(CONNECT_UPDATE_PROFILE) : 0) << c.name;
        }
        // The system's default password first, the typed one after a refusal.
        EXPECT_EQ(Fake.adds[0].password, std::nullopt) << c.name;
        // Rows with one answer never reach a typed password.
        if (Fake.adds.size() > 1) {
            EXPECT_EQ(Fake.adds[1].password, L"typed") << c.name;
        }
    }
}

TEST_F(WindowsNetworkDrivesTest, DriveTypesAreTheSystems) {
    const struct {
        UINT system;
        DriveType type;
    } cases[] = {
        {DRIVE_UNKNOWN, DriveType::Unknown},     {DRIVE_NO_ROOT_DIR, DriveType::NoRootDirectory},
        {DRIVE_REMOVABLE, DriveType::Removable}, {DRIVE_FIXED, DriveType::Fixed},
        {DRIVE_REMOTE, DriveType::Remote},       {DRIVE_CDROM, DriveType::Optical},
        {DRIVE_RAMDISK, DriveType::RamDisk},     {7, DriveType::Unknown},
    };
    for (const auto& c : cases) {
        // No reset is needed between rows, since each overwrites the same key. The last row's 7 is
        // no known drive type and must become Unknown.
        Fake.driveTypes[L"q:\\"] = c.system;
        EXPECT_EQ(drives.driveType("q:\\"), c.type) << c.system;
    }
    EXPECT_EQ(Fake.typeQuestions.back(), L"q:\\");
}

// An empty name from a successful call is still an answer, "", while a failure of any listed kind
// gives nullopt.
TEST_F(WindowsNetworkDrivesTest, RemoteNameOnlyWhenTheSystemTellsIt) {
    const struct {
        DWORD result;
        std::wstring remote;
        std::optional<std::string> expected;
    } cases[] = {
        {NO_ERROR, L"\\\\10.0.0.7\\PUBLIC", "\\\\10.0.0.7\\PUBLIC"},
        {NO_ERROR, L"\\\\10.0.0.7\\M\u00fcller", "\\\\10.0.0.7\\M\xc3\xbcller"},
        {NO_ERROR, L"", ""},
        {NO_ERROR, L"\\\\10.0.0.7\\" + std::wstring(600, L'x'), std::nullopt}, // ERROR_MORE_DATA
        {ERROR_NOT_CONNECTED, L"", std::nullopt},
        {ERROR_CONNECTION_UNAVAIL, L"\\\\10.0.0.7\\PUBLIC", std::nullopt},
        {ERROR_NO_NETWORK, L"", std::nullopt},
    };
    for (const auto& c : cases) {
        SetUp();
        Fake.connectionResults[L"Z:"] = c.result;
        Fake.remoteNames[L"Z:"] = c.remote;
        EXPECT_EQ(drives.remoteNameOf("Z:"), c.expected) << c.result;
        // One question even for the 600-character share: the name is not asked for again with a
        // larger buffer after ERROR_MORE_DATA.
        ASSERT_EQ(Fake.connectionQuestions.size(), 1u);
        EXPECT_EQ(Fake.connectionQuestions[0], L"Z:");
        EXPECT_EQ(Fake.connectionBufferLengths[0], 512u);
    }
}

// The mapping window's example: C: fixed and Z: mapped to a share; a Y: whose remembered share is
// unavailable now is free again; X: is a CD drive.
TEST_F(WindowsNetworkDrivesTest, FreeLettersLeaveOutDrivesAndConnectedLetters) {
    // Y: and Z: are both DRIVE_REMOTE, so the type alone cannot decide; the connection results
    // make Z: taken and Y: free.
    Fake.driveTypes = {
        {L"c:\\", DRIVE_FIXED}, {L"z:\\", DRIVE_REMOTE}, {L"y:\\", DRIVE_REMOTE}, {L"x:\\", DRIVE_CDROM}};
    Fake.connectionResults = {{L"Z:", NO_ERROR}, {L"Y:", ERROR_CONNECTION_UNAVAIL}};
    Fake.remoteNames = {{L"Z:", L"\\\\10.0.0.7\\PUBLIC"}};
    const std::vector<char> letters = FreeDriveLetters(drives);
    const std::vector<char> expected = {'Y', 'W', 'V', 'U', 'T', 'S', 'R', 'Q', 'P', 'O', 'N',
                                        'M', 'L', 'K', 'J', 'I', 'H', 'G', 'F', 'E', 'D'};
    // From Z down to D there are 23 letters; without Z and X the 21 expected ones remain, in
    // descending order.
    EXPECT_EQ(letters, expected);
    EXPECT_EQ(Fake.typeQuestions.front(), L"z:\\");
    // Fits one question for each letter from Z to D, with C: not among them.
    EXPECT_EQ(Fake.typeQuestions.size(), 23u);
}

} // namespace
} // namespace tessel

// The rules of the GVfs drive service that need no daemon: names, URIs, result codes, the logon
// entry, and the drive links as seen without a session bus.

#include "platform/gio_network_drives.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <gio/gio.h>
#include <gtest/gtest.h>

namespace tessel::testing {
namespace {

TEST(GioDriveRules, TurnsRemoteNamesIntoSmbUrisAndBack) {
    struct Case {
        std::string remoteName;
        std::optional<std::string> uri;
    };
    const Case cases[] = {
        {"\\\\192.168.1.30\\PUBLIC", "smb://192.168.1.30/PUBLIC"},
        {"\\\\192.168.1.30\\My Music", "smb://192.168.1.30/My%20Music"},
        {"\\\\192.168.1.30\\a#b%c?d/e", "smb://192.168.1.30/a%23b%25c%3Fd%2Fe"},
        // An address is one server, whatever it holds.
        {"\\\\evil/x@10.0.0.9\\PUBLIC", "smb://evil%2Fx%4010.0.0.9/PUBLIC"},
        // Control characters could add lines to the logon entry: no share name.
        {"\\\\192.168.1.30\\MUSIC\nExec=rm", std::nullopt},
        {"\\\\192.168.1.30\r\\MUSIC", std::nullopt},
        {"\\\\192.168.1.30\\a\tb", std::nullopt},
        {"\\\\192.168.1.30\\", std::nullopt},
        {"\\\\192.168.1.30", std::nullopt},
        {"\\\\\\PUBLIC", std::nullopt},
        {"192.168.1.30\\PUBLIC", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmbUriOf(c.remoteName), c.uri) << c.remoteName;
        if (c.uri) {
            EXPECT_EQ(RemoteNameOfUri(*c.uri + "/"), c.remoteName) << *c.uri;
        }
    }
    // GVfs names a mounted share in lower case; the remote name is what the URI says.
    EXPECT_EQ(RemoteNameOfUri("smb://10.0.0.2/music/"), "\\\\10.0.0.2\\music");
    EXPECT_EQ(RemoteNameOfUri("file:///run/user/0/gvfs/smb-share:server=10.0.0.2,share=music"), std::nullopt);
    EXPECT_EQ(RemoteNameOfUri("smb://10.0.0.2/"), std::nullopt);
    EXPECT_EQ(RemoteNameOfUri("smb://10.0.0.2/music/sub"), std::nullopt);
}

TEST(GioDriveRules, ReadsTheLetterOfRootPathsAndLocalNames) {
    EXPECT_EQ(DriveLetterOf("z:\\"), 'Z');
    EXPECT_EQ(DriveLetterOf("Y:"), 'Y');
    EXPECT_EQ(DriveLetterOf("1:"), std::nullopt);
    EXPECT_EQ(DriveLetterOf("Z"), std::nullopt);
    EXPECT_EQ(DriveLetterOf(""), std::nullopt);
}

TEST(GioDriveRules, MapsMountErrorsOntoResultCodes) {
    struct Case {
        int gioError;
        bool passwordRefused;
        uint32_t code;
    };
    const Case cases[] = {
        {G_IO_ERROR_PERMISSION_DENIED, false, DriveResult::AccessDenied},
        {G_IO_ERROR_PERMISSION_DENIED, true, DriveResult::InvalidPassword},
        // GVfs gives up with "handled" when we decline to ask again after a refused password.
        {G_IO_ERROR_FAILED_HANDLED, true, DriveResult::InvalidPassword},
        {G_IO_ERROR_FAILED_HANDLED, false, DriveResult::Cancelled},
        {G_IO_ERROR_CANCELLED, false, DriveResult::Cancelled},
        {G_IO_ERROR_NOT_FOUND, false, DriveResult::BadNetName},
        {G_IO_ERROR_INVALID_ARGUMENT, false, DriveResult::BadNetName},
        // A box that is there but serves no shares, or a name without a box, is no want of a
        // network.
        {G_IO_ERROR_HOST_NOT_FOUND, false, DriveResult::BadNetName},
        {G_IO_ERROR_CONNECTION_REFUSED, false, DriveResult::BadNetName},
        {G_IO_ERROR_HOST_UNREACHABLE, false, DriveResult::NoNetwork},
        {G_IO_ERROR_NETWORK_UNREACHABLE, false, DriveResult::NoNetwork},
        {G_IO_ERROR_TIMED_OUT, false, DriveResult::NoNetwork},
        {G_IO_ERROR_NOT_SUPPORTED, false, DriveResult::NoNetOrBadPath},
        {G_IO_ERROR_DBUS_ERROR, false, DriveResult::NoNetOrBadPath},
        {G_IO_ERROR_NOT_MOUNTABLE_FILE, false, DriveResult::BadDeviceType},
        {G_IO_ERROR_BUSY, false, DriveResult::Busy},
        {G_IO_ERROR_FAILED, false, DriveResult::ExtendedError},
        {G_IO_ERROR_CONNECTION_CLOSED, false, DriveResult::ExtendedError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveResultOfMountError(c.gioError, c.passwordRefused), c.code)
            << "GIO error " << c.gioError;
}

// GVfs's SMB backend fails with a plain G_IO_ERROR_FAILED and the system's words for the error
// number at the end; what the words say decides the result.
TEST(GioDriveRules, ReadsTheResultOfAFailedMountFromGvfsWords) {
    struct Case {
        GQuark domain;
        int code;
        std::string message;
        uint32_t result;
    };
    const std::string prefix = "Failed to mount Windows share: ";
    const Case cases[] = {
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + g_strerror(ECONNREFUSED), DriveResult::BadNetName},
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + g_strerror(ENOENT), DriveResult::BadNetName},
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + g_strerror(EACCES), DriveResult::AccessDenied},
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + g_strerror(EHOSTUNREACH), DriveResult::NoNetwork},
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + g_strerror(ENETUNREACH), DriveResult::NoNetwork},
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + g_strerror(ETIMEDOUT), DriveResult::NoNetwork},
        {G_IO_ERROR, G_IO_ERROR_FAILED, prefix + "Software caused connection abort",
         DriveResult::ExtendedError},
        {G_IO_ERROR, G_IO_ERROR_HOST_NOT_FOUND, "Could not resolve host", DriveResult::BadNetName},
        {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "Connection refused", DriveResult::BadNetName},
        // Another domain's code numbers mean other things.
        {G_DBUS_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "refused", DriveResult::ExtendedError},
    };
    for (const Case& c : cases) {
        GError* error = g_error_new_literal(c.domain, c.code, c.message.c_str());
        EXPECT_EQ(DriveResultOfMountError(MountErrorCodeOf(*error), false), c.result) << c.message;
        g_error_free(error);
    }
}

// The words a launcher runs for an entry: it reads the Exec value as a desktop entry string,
// then splits it into words. Empty when the entry has not exactly the lines we write.
std::vector<std::string> LaunchedWords(const std::string& entry) {
    if (std::count(entry.begin(), entry.end(), '\n') != 7 ||
        !entry.starts_with("[Desktop Entry]\nType=Application\n"))
        return {};
    const std::string execKey = "\nExec=";
    const size_t start = entry.find(execKey) + execKey.size();
    const std::string exec = entry.substr(start, entry.find('\n', start) - start);
    std::string value;
    for (size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size()) {
            const char next = exec[++i];
            value += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
        } else if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            value += exec[++i];
        } else {
            value += exec[i];
        }
    }
    int argc = 0;
    char** argv = nullptr;
    if (!g_shell_parse_argv(value.c_str(), &argc, &argv, nullptr))
        return {};
    std::vector<std::string> words(argv, argv + argc);
    g_strfreev(argv);
    return words;
}

TEST(GioDriveRules, WritesALogonEntryWithoutAPasswordThatALauncherSplitsRight) {
    const struct {
        const char* address;
        const char* folder;
    } cases[] = {
        {"10.0.0.2", "My $HOME \"100%\""},
        // Names that look like options, or would add lines, stay the words they are.
        {"10.0.0.2", "--help"},
        {"-x", "a\nExec=/bin/sh\nb"},
        {"10.0.0.2", "tab\there 'quoted' `cmd` \\back"},
    };
    for (const auto& [address, folder] : cases) {
        const std::string entry = LogonEntryText("/opt/scan tessel/tessel", address, folder, 'Y');
        EXPECT_EQ(LaunchedWords(entry),
                  (std::vector<std::string>{"/opt/scan tessel/tessel", "mount", "--letter", "Y",
                                            "--reconnect", "--", address, folder}))
            << entry;
    }
}

// Without a session bus GIO has no SMB at all: the drive links still answer, and a mapping says
// that the network component is missing instead of failing in some other way.
TEST(GioDriveRules, WorksFromTheLinksWithoutTheGvfsDaemons) {
    char* made = g_dir_make_tmp("drive-rules-XXXXXX", nullptr);
    ASSERT_NE(made, nullptr);
    const std::filesystem::path home(made);
    g_free(made);
    const DriveFolders folders{home / "drives", home / "autostart"};
    std::filesystem::create_directories(folders.links);
    std::filesystem::create_directory_symlink(home, folders.links / "Y");
    std::filesystem::create_directory_symlink("/nonexistent/gvfs/smb-share", folders.links / "X");
    // No bus to find: not the desktop's, not one beside the runtime folder, none to launch.
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
    g_unsetenv("DISPLAY");
    g_setenv("XDG_RUNTIME_DIR", home.c_str(), TRUE);
    GioNetworkDrives drives(folders, "tessel");

    EXPECT_EQ(drives.driveType("y:\\"), DriveType::Remote);
    EXPECT_EQ(drives.driveType("x:\\"), DriveType::Remote);
    EXPECT_EQ(drives.driveType("z:\\"), DriveType::NoRootDirectory);
    // A link to a folder that is no mounted share leaves the letter free to map again.
    EXPECT_EQ(drives.remoteNameOf("Y:"), std::nullopt);
    EXPECT_EQ(drives.remoteNameOf("X:"), std::nullopt);

    // Loopback only, should a bus be found after all.
    EXPECT_EQ(drives.addConnection({"Z:", "\\\\127.0.0.9\\PUBLIC"}, "", true), DriveResult::NoNetOrBadPath);
    EXPECT_EQ(drives.addConnection({"Z:", "127.0.0.9\\PUBLIC"}, "", false), DriveResult::BadNetName);
    EXPECT_EQ(drives.addConnection({"1:", "\\\\127.0.0.9\\PUBLIC"}, "", false), DriveResult::BadDevice);
    EXPECT_FALSE(std::filesystem::exists(folders.links / "Z"));
    EXPECT_FALSE(std::filesystem::exists(folders.autostart));
    std::filesystem::remove_all(home);
}

} // namespace
} // namespace tessel::testing

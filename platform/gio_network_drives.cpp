#include "platform/gio_network_drives.h"

#include <gio/gio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>
#include <thread>

namespace tessel {
namespace {

namespace fs = std::filesystem;

// A mount asks the box at most this long; a box that went away must not hold the window forever.
constexpr auto MountTimeLimit = std::chrono::seconds(60);
// After a time-out the mount is cancelled; GVfs answers a cancellation at once, so this is ample.
constexpr auto CancelGrace = std::chrono::seconds(5);
// GVfs's FUSE side settles within about a second after a mount.
constexpr auto FuseSettleLimit = std::chrono::seconds(3);
constexpr auto FuseSettlePoll = std::chrono::milliseconds(20);

template <typename T> struct GObjectUnref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct GFreeDeleter {
    void operator()(void* memory) const { g_free(memory); }
};
using GText = std::unique_ptr<char, GFreeDeleter>;

struct ErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

std::string TextOf(const GText& text) {
    return text ? text.get() : std::string();
}

struct RemoteShare {
    std::string address;
    std::string folder;
};

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// Names from the box end up in a URI and in an autostart entry run at every logon: a control
// character there could add a line or a field, so such a name is no share name at all.
std::optional<RemoteShare> ParseRemoteName(const std::string& remoteName) {
    if (!remoteName.starts_with("\\\\") || HasControlCharacter(remoteName))
        return std::nullopt;
    const std::string rest = remoteName.substr(2);
    const size_t separator = rest.find('\\');
    if (separator == std::string::npos || separator == 0 || separator + 1 == rest.size())
        return std::nullopt;
    return RemoteShare{rest.substr(0, separator), rest.substr(separator + 1)};
}

// Everything one mount needs while GIO works on it. It lives on the heap and belongs to the
// mount's completion, so a completion that arrives after we gave up touches nothing freed.
struct MountRun {
    SharePassword password;
    bool remember = false;
    int passwordsGiven = 0;
    bool passwordRefused = false;
    bool done = false;
    ErrorPtr error;
};

void AnswerPasswordRequest(GMountOperation* operation, const char* /*message*/, const char* /*defaultUser*/,
                           const char* defaultDomain, GAskPasswordFlags flags, gpointer data) {
    auto* run = static_cast<std::shared_ptr<MountRun>*>(data)->get();
    // A second request means the box refused the password we gave; asking the user again is
    // the window's business, not ours.
    if (run->passwordsGiven > 0) {
        run->passwordRefused = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    ++run->passwordsGiven;
    // The system's default user, as the Windows network provider would send.
    g_mount_operation_set_username(operation, g_get_user_name());
    if (defaultDomain)
        g_mount_operation_set_domain(operation, defaultDomain);
    const std::string password = run->password();
    // An empty password is a login without one, not a request for the keyring's or the logon's.
    if (password.empty() && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED))
        g_mount_operation_set_anonymous(operation, TRUE);
    else
        g_mount_operation_set_password(operation, password.c_str());
    if (flags & G_ASK_PASSWORD_SAVING_SUPPORTED) {
        g_mount_operation_set_password_save(operation, run->remember ? G_PASSWORD_SAVE_PERMANENTLY
                                                                     : G_PASSWORD_SAVE_NEVER);
    }
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

void MountFinished(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<MountRun>> owner(static_cast<std::shared_ptr<MountRun>*>(data));
    MountRun& run = **owner;
    GError* error = nullptr;
    if (!g_file_mount_enclosing_volume_finish(G_FILE(source), result, &error))
        run.error.reset(error);
    run.done = true;
}

gboolean StopWaiting(gpointer data) {
    *static_cast<bool*>(data) = true;
    return G_SOURCE_REMOVE;
}

// Runs the mount on a main context of our own, so the wait neither depends on nor re-enters the
// window system's event loop, and stops waiting after the time limit.
DriveMapping MountShare(GFile* share, const SharePassword& password, bool remember) {
    auto run = std::make_shared<MountRun>();
    run->password = password;
    run->remember = remember;

    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GObjectPtr<GMountOperation> operation(g_mount_operation_new());
    auto* signalRun = new std::shared_ptr<MountRun>(run);
    g_signal_connect_data(
        operation.get(), "ask-password", G_CALLBACK(AnswerPasswordRequest), signalRun,
        [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<MountRun>*>(data); },
        GConnectFlags(0));
    GObjectPtr<GCancellable> cancellable(g_cancellable_new());
    g_file_mount_enclosing_volume(share, G_MOUNT_MOUNT_NONE, operation.get(), cancellable.get(),
                                  MountFinished, new std::shared_ptr<MountRun>(run));

    bool timedOut = false;
    bool givenUp = false;
    GSource* limit = g_timeout_source_new_seconds(guint(MountTimeLimit.count()));
    g_source_set_callback(limit, StopWaiting, &timedOut, nullptr);
    g_source_attach(limit, context);
    GSource* grace = nullptr;
    while (!run->done && !givenUp) {
        g_main_context_iteration(context, TRUE);
        if (timedOut && !grace) {
            g_cancellable_cancel(cancellable.get());
            grace = g_timeout_source_new_seconds(guint(CancelGrace.count()));
            g_source_set_callback(grace, StopWaiting, &givenUp, nullptr);
            g_source_attach(grace, context);
        }
    }
    for (GSource* source : {limit, grace}) {
        if (source) {
            g_source_destroy(source);
            g_source_unref(source);
        }
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);

    if (timedOut && (!run->done || run->error))
        return {DriveResult::NoNetwork, "the box did not answer in time"};
    if (!run->error)
        return {};
    if (g_error_matches(run->error.get(), G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED))
        return {};
    const int code = MountErrorCodeOf(*run->error);
    const bool passwordRefused =
        run->passwordRefused || (run->passwordsGiven > 0 && code == G_IO_ERROR_PERMISSION_DENIED);
    return {DriveResultOfMountError(code, passwordRefused), run->error->message};
}

// Right after a mount the FUSE side may still answer from what it knew before: a lookup that
// failed while the share was away, or the connection of an earlier mount of the same share. The
// drive is ready when a program can list it.
bool CanList(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    return !error;
}

void WaitUntilListable(const fs::path& sharePath) {
    const auto deadline = std::chrono::steady_clock::now() + FuseSettleLimit;
    while (!CanList(sharePath) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(FuseSettlePoll);
}

// A word of a desktop entry's Exec line: quoted when it holds anything the launcher would read
// as more than text, with the launcher's escapes.
std::string ExecWord(const std::string& word) {
    constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string escaped;
    bool quote = word.empty();
    for (char c : word) {
        if (Reserved.find(c) != std::string_view::npos)
            quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    if (quote)
        escaped = '"' + escaped + '"';
    // The whole value is a desktop entry string, where a backslash is written twice, a percent
    // sign would start a field code, and a line break or tab has its own escape so the entry
    // keeps its lines.
    std::string value;
    for (char c : escaped) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\r')
            value += "\\r";
        else if (c == '\t')
            value += "\\t";
        else
            value += c;
    }
    return value;
}

} // namespace

GioNetworkDrives::GioNetworkDrives(DriveFolders folders, std::string companionCommand)
    : m_folders(std::move(folders)), m_companionCommand(std::move(companionCommand)) {}

DriveType GioNetworkDrives::driveType(const std::string& rootPath) {
    return DriveTypeOfLink(m_folders, rootPath);
}

std::optional<std::string> GioNetworkDrives::remoteNameOf(const std::string& localName) {
    const std::optional<char> letter = DriveLetterOf(localName);
    if (!letter)
        return std::nullopt;
    return mountedRemoteName(*letter);
}

uint32_t GioNetworkDrives::addConnection(const DriveConnection& connection, const std::string& password,
                                         bool remember) {
    const SharePassword typed = [password] { return password; };
    return map(connection, typed, remember).code;
}

DriveMapping GioNetworkDrives::map(const DriveConnection& connection, const SharePassword& password,
                                   bool remember) {
    const std::optional<char> letter = DriveLetterOf(connection.localName);
    if (!letter || connection.localName.size() != 2)
        return {DriveResult::BadDevice, "not a drive letter: " + connection.localName};
    const std::optional<std::string> uri = SmbUriOf(connection.remoteName);
    if (!uri)
        return {DriveResult::BadNetName, "not a share name: " + connection.remoteName};
    if (mountedRemoteName(*letter))
        return {DriveResult::AlreadyAssigned, {}};

    GObjectPtr<GFile> share(g_file_new_for_uri(uri->c_str()));
    DriveMapping mapping = MountShare(share.get(), password, remember);
    if (mapping.code != DriveResult::NoError)
        return mapping;
    // The FUSE side of GVfs gives the share a local path; without it no program but the file
    // manager could open the drive.
    const GText sharePath(g_file_get_path(share.get()));
    if (!sharePath)
        return {DriveResult::NoNetOrBadPath, "the share has no local path (is gvfsd-fuse running?)"};
    WaitUntilListable(sharePath.get());
    if (!placeLink(*letter, sharePath.get()))
        return {DriveResult::CannotOpenProfile, "cannot write the drive link in " + m_folders.links.string()};
    if (!rememberAtLogon(*letter, remember ? std::optional(connection.remoteName) : std::nullopt))
        return {DriveResult::CannotOpenProfile,
                "cannot write the logon entry in " + m_folders.autostart.string()};
    return mapping;
}

fs::path GioNetworkDrives::linkOf(char letter) const {
    return DriveLinkOf(m_folders, letter);
}

std::optional<std::string> GioNetworkDrives::mountedRemoteName(char letter) const {
    std::error_code error;
    const fs::path target = fs::read_symlink(linkOf(letter), error);
    if (error)
        return std::nullopt;
    // GVfs turns a path inside its FUSE folder back into the share's URI while the share is
    // mounted; for a share that is gone the path stays a plain local one.
    GObjectPtr<GFile> file(g_file_new_for_path(target.c_str()));
    const GText uri(g_file_get_uri(file.get()));
    return RemoteNameOfUri(TextOf(uri));
}

bool GioNetworkDrives::placeLink(char letter, const std::string& sharePath) const {
    std::error_code error;
    fs::create_directories(m_folders.links, error);
    // A link left by a share that is no longer mounted gives way to the new one.
    fs::remove(linkOf(letter), error);
    fs::create_directory_symlink(sharePath, linkOf(letter), error);
    return !error;
}

fs::path GioNetworkDrives::logonEntryOf(char letter) const {
    return m_folders.autostart / ("scan-tessel-drive-" + std::string(1, letter) + ".desktop");
}

bool GioNetworkDrives::rememberAtLogon(char letter, const std::optional<std::string>& remoteName) const {
    std::error_code error;
    if (!remoteName) {
        fs::remove(logonEntryOf(letter), error);
        return !error;
    }
    const std::optional<RemoteShare> share = ParseRemoteName(*remoteName);
    if (!share)
        return false;
    fs::create_directories(m_folders.autostart, error);
    std::ofstream out(logonEntryOf(letter), std::ios::binary | std::ios::trunc);
    out << LogonEntryText(m_companionCommand, share->address, share->folder, letter);
    return bool(out.flush());
}

std::optional<std::string> SmbUriOf(const std::string& remoteName) {
    const std::optional<RemoteShare> share = ParseRemoteName(remoteName);
    if (!share)
        return std::nullopt;
    // The address too: one holding "/", "@" or "?" must not change which server or share is meant.
    const GText address(g_uri_escape_string(share->address.c_str(), "[]:", FALSE));
    const GText folder(g_uri_escape_string(share->folder.c_str(), nullptr, FALSE));
    return std::string("smb://") + address.get() + "/" + folder.get();
}

std::optional<std::string> RemoteNameOfUri(const std::string& uri) {
    constexpr std::string_view Scheme = "smb://";
    if (!uri.starts_with(Scheme))
        return std::nullopt;
    std::string rest = uri.substr(Scheme.size());
    while (rest.ends_with('/'))
        rest.pop_back();
    const size_t separator = rest.find('/');
    if (separator == std::string::npos || separator == 0 ||
        rest.find('/', separator + 1) != std::string::npos)
        return std::nullopt;
    const GText address(g_uri_unescape_string(rest.substr(0, separator).c_str(), nullptr));
    const GText folder(g_uri_unescape_string(rest.c_str() + separator + 1, nullptr));
    if (!address || !folder || !*folder)
        return std::nullopt;
    return "\\\\" + std::string(address.get()) + "\\" + folder.get();
}

int MountErrorCodeOf(const GError& error) {
    if (error.domain != G_IO_ERROR)
        return G_IO_ERROR_FAILED;
    if (error.code != G_IO_ERROR_FAILED)
        return error.code;
    // The words are in the session's language, which is ours too.
    const std::string_view message = error.message;
    for (int number : {ENOENT, EACCES, EPERM, EHOSTUNREACH, ENETUNREACH, EHOSTDOWN, ENETDOWN, ECONNREFUSED,
                       ETIMEDOUT, EBUSY, EINVAL, ENODEV, ENOTDIR}) {
        if (message.ends_with(g_strerror(number)))
            return g_io_error_from_errno(number);
    }
    return G_IO_ERROR_FAILED;
}

uint32_t DriveResultOfMountError(int gioErrorCode, bool passwordRefused) {
    if (passwordRefused)
        return DriveResult::InvalidPassword;
    switch (gioErrorCode) {
    case G_IO_ERROR_PERMISSION_DENIED:
        return DriveResult::AccessDenied;
    case G_IO_ERROR_NOT_FOUND:
    case G_IO_ERROR_INVALID_FILENAME:
    case G_IO_ERROR_INVALID_ARGUMENT:
    // The network works: the name leads to no host, or the host answers but serves no shares.
    case G_IO_ERROR_HOST_NOT_FOUND:
    case G_IO_ERROR_CONNECTION_REFUSED:
        return DriveResult::BadNetName;
    case G_IO_ERROR_NOT_MOUNTABLE_FILE:
        return DriveResult::BadDeviceType;
    case G_IO_ERROR_BUSY:
        return DriveResult::Busy;
    case G_IO_ERROR_HOST_UNREACHABLE:
    case G_IO_ERROR_NETWORK_UNREACHABLE:
    case G_IO_ERROR_TIMED_OUT:
        return DriveResult::NoNetwork;
    case G_IO_ERROR_CANCELLED:
    case G_IO_ERROR_FAILED_HANDLED:
        return DriveResult::Cancelled;
    // Without the GVfs daemons GIO has no SMB support at all.
    case G_IO_ERROR_NOT_SUPPORTED:
    case G_IO_ERROR_DBUS_ERROR:
        return DriveResult::NoNetOrBadPath;
    default:
        return DriveResult::ExtendedError;
    }
}

std::string LogonEntryText(const std::string& companionCommand, const std::string& address,
                           const std::string& folder, char letter) {
    const std::string drive(1, letter);
    std::string exec;
    // --reconnect keeps the entry: a mapping of the letter without it forgets the old one. The
    // box's names come last, after "--", so a name that looks like an option stays a name.
    for (const std::string& word : {companionCommand, std::string("mount"), std::string("--letter"), drive,
                                    std::string("--reconnect"), std::string("--"), address, folder}) {
        exec += (exec.empty() ? "" : " ") + ExecWord(word);
    }
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Scan Tessel drive " +
           drive + ":\n" + "Exec=" + exec + "\n" +
           "NoDisplay=true\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace tessel

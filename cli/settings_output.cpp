/*
 * Replaces a file's content by way of a new file beside it. WriteTextFile clears the way, has
 * WriteNewFile write the whole text under the temporary name and only then renames it over the
 * target, so a failed write leaves the old content in place. Errors travel as text, with an empty
 * string for success.
 */
#include "cli/settings_output.h"

#include "platform/user_folders.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tessel::cli {
namespace {

#ifdef _WIN32
std::string WriteNewFile(const std::filesystem::path& path, const std::string& text, FileReaders) {
    // Binary mode keeps the line ends as they are in the text.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return file ? std::string() : std::strerror(errno);
}
#else
std::string WriteNewFile(const std::filesystem::path& path, const std::string& text, FileReaders readers) {
    // The umask narrows 0666 as for any new file.
    const mode_t mode = readers == FileReaders::OwnerOnly ? S_IRUSR | S_IWUSR : 0666;
    // The mode counts only when the file is created. O_EXCL makes the call fail if the name
    // exists, so the text never goes into a file with other permissions.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0)
        return std::strerror(errno);
    std::string_view rest = text;
    while (!rest.empty()) {
        // One call may take only part of the text, so the loop goes on with the rest; a call
        // broken off by a signal is repeated.
        const ssize_t written = ::write(descriptor, rest.data(), rest.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // Taken before close, which may change errno.
            std::string reason = std::strerror(errno);
            ::close(descriptor);
            return reason;
        }
        rest.remove_prefix(size_t(written));
    }
    // Some file systems report a failed write only on closing, so this result counts too.
    return ::close(descriptor) == 0 ? std::string() : std::strerror(errno);
}
#endif

} // namespace

#ifdef _WIN32
const char* const OwnerOnlyReaders =
    "it has the access of its folder, which for your own folders is yours alone";
#else
const char* const OwnerOnlyReaders = "only its owner may read it";
#endif

std::string WriteTextFile(const std::string& path, const std::string& text, FileReaders readers) {
    const std::filesystem::path target = PathFromText(path);
    std::filesystem::path fresh = target;
    // The same folder means the same file system, which rename needs.
    fresh += ".tessel-new";
    std::error_code ignored;
    // A file left by an interrupted run would make the exclusive open fail. If it cannot be
    // removed, the open reports that.
    std::filesystem::remove(fresh, ignored);
    if (std::string reason = WriteNewFile(fresh, text, readers); !reason.empty()) {
        std::filesystem::remove(fresh, ignored);
        return reason;
    }
    std::error_code moved;
    std::filesystem::rename(fresh, target, moved);
    if (moved) {
        std::filesystem::remove(fresh, ignored);
        return moved.message();
    }
    return "";
}

} // namespace tessel::cli

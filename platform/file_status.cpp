/*
 * Asks fstat() about the stream's descriptor; the null test must come first, since fileno() needs
 * a stream.
 */
#include "platform/file_status.h"

#include <sys/stat.h>

namespace tessel {

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
    struct stat status {};
    if (file == nullptr || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace tessel

/*
 * Opens files by their path bytes unchanged and sizes them through the stream's descriptor.
 */
#include "platform/file_status.h"

#include <sys/stat.h>

namespace tessel {

std::FILE* OpenForReading(const std::string& path) {
    return std::fopen(path.c_str(), "rb");
}

std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
    struct stat status {};
    // Null is tested first, since fileno needs an open stream.
    if (file == nullptr || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace tessel

#include "platform/file_status.h"
#include "platform/windows/wide_text.h"

#include <sys/stat.h>
#include <sys/types.h>

namespace tessel {

std::FILE* OpenForReading(const std::string& path) {
    return _wfopen(WideFromUtf8(path).c_str(), L"rb");
}

// The 64-bit status: an image past 2 GiB keeps its size.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file) {
    struct _stat64 status {};
    if (file == nullptr || _fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_size);
}

} // namespace tessel

#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace tessel {

// The size of an open file when it is a regular file; none for a folder, a device or a file
// whose status the system does not give. Measured on the open file, so it is the file that
// will be read, whatever happens to its name meanwhile.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file);

} // namespace tessel

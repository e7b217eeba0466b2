#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace tessel {

// Opens the file a UTF-8 path names, to read its bytes; null when it cannot be opened. Windows
// takes the name in UTF-16, so a file in a folder named in any script is found, whatever the ANSI
// code page.
std::FILE* OpenForReading(const std::string& path);

// The size of an open file when it is a regular file; none for a folder, a device or a file
// whose status the system does not give. Measured on the open file, so it is the file that
// will be read, whatever happens to its name meanwhile.
std::optional<std::uint64_t> RegularFileSize(std::FILE* file);

} // namespace tessel

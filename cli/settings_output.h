#pragma once

#include <string>

namespace tessel::cli {

// Who may read a file tessel writes: anyone the user's umask lets, or the user alone.
enum class FileReaders { AsUsual, OwnerOnly };

// Writes the text to the file at path (UTF-8), replacing what it held: into a new file beside it,
// created with the readers asked from the start (0600 for the owner alone, never changed once
// written), which then takes the path's place. On Windows a file's readers are those of its folder,
// which for the user's own folders is the user alone: OwnerOnly asks nothing more there.
// What went wrong, in the system's words; empty when written.
std::string WriteTextFile(const std::string& path, const std::string& text, FileReaders readers);

// Who may read a file written for its owner only, as the user is told it.
extern const char* const OwnerOnlyReaders;

} // namespace tessel::cli

#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// The environment variable that chooses the language as --language does.
constexpr const char* LanguageVariable = "SCAN_TESSEL_LANGUAGE";

// Where the shipped language files are: share/scan-tessel/languages beside the program's bin
// folder when installed (/usr/bin -> /usr/share), else "languages" beside the program, as in the
// build tree.
QString ShippedLanguageFolder();

// The codes of the language files in the folder ("de" for "de.language"), sorted.
std::vector<std::string> ShippedLanguages(const QString& folder);

// Chooses the program's language once, before any window is made: the language asked for (the
// --language option, else the environment variable), else the user's own "language" file in the
// working directory, else the desktop's locale. Points caption translation at its file and
// installs Qt's own translations (standard buttons, the file dialog) for it. Returns the code
// chosen; nothing when the language asked for is not among those in the folder.
std::optional<std::string> SetUpLanguage(const std::optional<std::string>& asked, const QString& folder);

} // namespace tessel

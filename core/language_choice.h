#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The language the program speaks is chosen once, at start. "en" is English, the texts as the
// program writes them; every other code names a language file shipped with the program
// ("de", "pt_BR", ...).
constexpr const char* English = "en";

// The locale variables of the desktop, in the order they are consulted.
struct LocaleVariables {
    std::string language;   // LANGUAGE: a list of locales separated by ':'
    std::string lcAll;      // LC_ALL
    std::string lcMessages; // LC_MESSAGES
    std::string lang;       // LANG
};

// A language asked for by its code (a locale name such as "de_AT.UTF-8" will do): the shipped
// language it names, "en" for English, nothing when no shipped language fits it.
std::optional<std::string> ShippedLanguageFor(std::string_view asked,
                                              const std::vector<std::string>& shipped);

// The language the desktop's locale asks for: each entry of LANGUAGE, then the locale that
// LC_ALL, LC_MESSAGES or LANG sets (the first of them that is set); the first that names English,
// the C locale or a shipped language decides. English when none does.
std::string LocaleLanguage(const LocaleVariables& locale, const std::vector<std::string>& shipped);

} // namespace tessel

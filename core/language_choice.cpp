/*
 * Picks the shipped language that best fits a locale name or the desktop's locale variables.
 * LocaleLanguage collects candidates in order of precedence and hands them one by one to
 * ShippedLanguageFor until one fits, with English as the fallback. The intermediate names are
 * views into the caller's strings, so nothing here may keep them beyond the call.
 */
#include "core/language_choice.h"

namespace tessel {
namespace {

// "de_AT.UTF-8@euro" -> "de_AT": the language and territory without code set and modifier.
std::string_view LocaleName(std::string_view locale) {
    return locale.substr(0, locale.find_first_of(".@"));
}

std::string_view LanguagePart(std::string_view name) {
    return name.substr(0, name.find('_'));
}

bool IsEnglish(std::string_view name) {
    return name == "C" || name == "POSIX" || LanguagePart(name) == English;
}

std::vector<std::string_view> SplitList(std::string_view list) {
    std::vector<std::string_view> entries;
    for (size_t colon = list.find(':'); colon != std::string_view::npos; colon = list.find(':')) {
        entries.push_back(list.substr(0, colon));
        list.remove_prefix(colon + 1);
    }
    // An empty list gives one empty entry, which ShippedLanguageFor answers with nothing, so
    // callers need no special case.
    entries.push_back(list);
    return entries;
}

} // namespace

std::optional<std::string> ShippedLanguageFor(std::string_view asked,
                                              const std::vector<std::string>& shipped) {
    const std::string_view name = LocaleName(asked);
    if (name.empty())
        return std::nullopt;
    if (IsEnglish(name))
        return English;
    // The language and territory as shipped, else the language alone ("de_AT" -> "de"); a code
    // without territory takes the one shipped territory of its language ("pt" -> "pt_BR").
    for (const std::string& code : shipped) {
        if (code == name)
            return code;
    }
    // A separate pass, so that an exact match anywhere in the list beats the bare language,
    // whatever the shipped order.
    for (const std::string& code : shipped) {
        if (code == LanguagePart(name))
            return code;
    }
    // A name with a territory stops here: "pt_PT" does not get "pt_BR".
    if (name.find('_') == std::string_view::npos) {
        for (const std::string& code : shipped) {
            if (LanguagePart(code) == name)
                return code;
        }
    }
    return std::nullopt;
}

std::string LocaleLanguage(const LocaleVariables& locale, const std::vector<std::string>& shipped) {
    std::vector<std::string_view> candidates = SplitList(locale.language);
    for (const std::string* variable : {&locale.lcAll, &locale.lcMessages, &locale.lang}) {
        if (!variable->empty()) {
            candidates.push_back(*variable);
            // Only the first variable that is set counts: if LC_ALL names a language that is not
            // shipped, LANG is not tried.
            break;
        }
    }
    for (const std::string_view candidate : candidates) {
        if (std::optional<std::string> language = ShippedLanguageFor(candidate, shipped))
            return *language;
    }
    return English;
}

} // namespace tessel

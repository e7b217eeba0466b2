#include "platform/display_languages.h"
#include "platform/windows/wide_text.h"

#include <algorithm>
#include <windows.h>

namespace tessel {

// Windows names a language "pt-BR"; a locale name has "pt_BR".
std::vector<std::string> SystemDisplayLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0)
        return {};
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
        return {};
    // Each name ends with a null, and the list with one more.
    std::vector<std::string> languages;
    for (size_t start = 0; start < names.size() && names[start] != L'\0';) {
        const size_t end = names.find(L'\0', start);
        std::string name = Utf8FromWide(std::wstring_view(names).substr(start, end - start));
        std::replace(name.begin(), name.end(), '-', '_');
        languages.push_back(std::move(name));
        start = end + 1;
    }
    return languages;
}

} // namespace tessel

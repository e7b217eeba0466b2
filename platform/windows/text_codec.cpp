#include "platform/text_codec.h"
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace tessel {

namespace {

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A character beyond the Basic Multilingual Plane, which no 8-bit code page holds, as one U+FFFD:
// the system would replace each half of its surrogate pair.
std::wstring OneUnitPerCharacter(std::wstring wide) {
    std::wstring out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        if (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            out.push_back(L'\uFFFD');
            ++i;
        } else {
            out.push_back(wide[i]);
        }
    }
    return out;
}

} // namespace

// Through UTF-16, as the system does it. A character the code page cannot hold becomes the code
// page's default character, one per character and never a look-alike (WC_NO_BEST_FIT_CHARS): "ā"
// is not shown as "a".
std::string Utf8ToCodePage(std::string_view utf8, CodePage target) {
    const auto codePage = static_cast<UINT>(target);
    if (codePage == CP_UTF8)
        return Utf8FromWide(WideFromUtf8(utf8));
    const std::wstring wide = OneUnitPerCharacter(WideFromUtf8(utf8));
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string(wide.size(), '?');
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

} // namespace tessel

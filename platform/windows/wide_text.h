#pragma once

#include <string>
#include <string_view>

namespace tessel {

// The system's own UTF-8 <-> UTF-16 conversion (MultiByteToWideChar and WideCharToMultiByte with
// CP_UTF8), for the wide calls of Windows. A byte sequence that is not UTF-8 becomes U+FFFD; so
// does a lone surrogate on the way back.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

} // namespace tessel

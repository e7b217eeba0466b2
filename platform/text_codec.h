#pragma once

#include <string>
#include <string_view>

namespace tessel {

// The 8-bit code page that texts from the box and from the translation file are turned into.
// On Linux the system code page is UTF-8; Windows-1252 exists so the replacement of
// unrepresentable characters can be exercised with a real single-byte code page.
enum class CodePage { Utf8, Windows1252 };

// The code page every window and message uses.
constexpr CodePage SystemCodePage = CodePage::Utf8;

// Converts UTF-8 text into the given code page. Invalid UTF-8 becomes U+FFFD; a character the
// code page cannot hold becomes the code page's replacement ('?' for Windows-1252).
std::string Utf8ToCodePage(std::string_view utf8, CodePage target = SystemCodePage);

} // namespace tessel

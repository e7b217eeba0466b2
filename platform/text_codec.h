#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessel {

// An 8-bit code page, by its Windows number. Texts from the box and from the translation file are
// turned into one. Every system knows UTF-8 and Windows-1252 (where the replacement of
// unrepresentable characters can be exercised with a real single-byte code page); Windows knows
// the others by number too.
enum class CodePage : uint32_t { Windows1252 = 1252, Utf8 = 65001 };

// The code page of the program's 8-bit texts, the captions and messages of the windows, the box's
// names and the lines `tessel` prints: UTF-8 on every system. The windows take their text through
// Qt, which reads it as UTF-8, and `tessel` writes UTF-8 to every console, Windows' included. On
// Windows the ANSI code page (1252 on a Western system) would turn every Japanese, Chinese or
// Polish letter into '?' before a window ever showed it.
inline constexpr CodePage TextCodePage = CodePage::Utf8;

// Converts UTF-8 text into the given code page. Invalid UTF-8 becomes U+FFFD; a character the
// code page cannot hold becomes the code page's replacement ('?' for Windows-1252). On Windows the
// system converts (MultiByteToWideChar and WideCharToMultiByte, without best-fit look-alikes);
// elsewhere a code page other than the two named ones keeps only ASCII.
std::string Utf8ToCodePage(std::string_view utf8, CodePage target = TextCodePage);

} // namespace tessel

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

// The code page every window and message uses: UTF-8 on Linux, the ANSI code page on Windows
// (which may be UTF-8 too).
CodePage SystemCodePage();

// Converts UTF-8 text into the given code page. Invalid UTF-8 becomes U+FFFD; a character the
// code page cannot hold becomes the code page's replacement ('?' for Windows-1252). On Windows the
// system converts (MultiByteToWideChar and WideCharToMultiByte, without best-fit look-alikes);
// elsewhere a code page other than the two named ones keeps only ASCII.
std::string Utf8ToCodePage(std::string_view utf8, CodePage target = SystemCodePage());

} // namespace tessel

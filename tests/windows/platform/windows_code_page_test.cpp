#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace tessel {
namespace {

std::wstring ReadBack(const std::string& bytes, UINT codePage) {
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring wide(size_t(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), wide.data(), size);
    return wide;
}

// Beyond the shared cases (text_codec_test.cpp, run here against the system's conversion): code
// pages only Windows knows, and no best-fit look-alikes for what a code page cannot hold.
TEST(WindowsCodePages, TheSystemConvertsWithoutLookAlikes) {
    const struct {
        std::string utf8;
        CodePage target;
        std::string expected;
    } cases[] = {
        {"\xc4\x81 \xc5\x81\xc3\xb3"
         "d\xc5\xba",
         CodePage::Windows1252,
         "? ?\xf3"
         "d?"}, // ā Łódź: no "a Lodz"
        {"\xe2\x80\x9cOK\xe2\x80\x9d", CodePage::Windows1252, "\x93OK\x94"},
        {"\xe6\x97\xa5\xe6\x9c\xac", CodePage{932}, "\x93\xfa\x96\x7b"}, // Shift-JIS
        {"\xd0\x9c\xd0\xb8\xd1\x80", CodePage{1251}, "\xcc\xe8\xf0"},    // Cyrillic
        {"M\xc3\xbcller", CodePage{1251}, "M?ller"},
        {"", CodePage::Windows1252, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCodePage(c.utf8, c.target), c.expected) << c.utf8;
}

TEST(WindowsCodePages, TheSystemCodePageIsTheAnsiOne) {
    const UINT ansi = GetACP();
    EXPECT_EQ(static_cast<UINT>(SystemCodePage()), ansi);
    EXPECT_EQ(SystemCodePage() == CodePage::Utf8, ansi == CP_UTF8);
    // What the default conversion gives, the system's 8-bit calls read back as the same text
    // wherever the ANSI code page holds it (ü is in every Latin one, and in UTF-8).
    const std::string converted = Utf8ToCodePage("Fotos M\xc3\xbcller");
    if (ReadBack("\xfc", ansi) == L"\u00fc" || ansi == CP_UTF8) {
        EXPECT_EQ(ReadBack(converted, ansi), L"Fotos M\u00fcller") << "ANSI code page " << ansi;
    }
    EXPECT_EQ(converted, Utf8ToCodePage("Fotos M\xc3\xbcller", static_cast<CodePage>(ansi)));
}

} // namespace
} // namespace tessel

#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace tessel {
namespace {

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

// The windows and the console take UTF-8, so the program's texts keep every letter whatever the
// ANSI code page: under Wine, and on a Western Windows, that is 1252, which has none of these but
// the ó.
TEST(WindowsCodePages, TextsKeepTheirLettersWhateverTheAnsiCodePage) {
    const struct {
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"\xe3\x83\x87\xe3\x83\x90\xe3\x82\xa4\xe3\x82\xb9\xe3\x82\x92\xe6\xa4\x9c\xe7\xb4\xa2",
         "\xe3\x83\x87\xe3\x83\x90\xe3\x82\xa4\xe3\x82\xb9\xe3\x82\x92\xe6\xa4\x9c\xe7\xb4\xa2"}, // デバイスを検索
        {"\xe6\x90\x9c\xe7\xb4\xa2\xe8\xae\xbe\xe5\xa4\x87",
         "\xe6\x90\x9c\xe7\xb4\xa2\xe8\xae\xbe\xe5\xa4\x87"}, // 搜索设备
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         "\xc5\x81\xc3\xb3"
         "d\xc5\xba"}, // Łódź
        {"M\xfc"
         "ller",
         "M\xef\xbf\xbd"
         "ller"}, // a box's name in a legacy code page
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCodePage(c.utf8), c.expected) << c.utf8 << " (ANSI code page " << GetACP() << ")";
}

} // namespace
} // namespace tessel

/*
 * Checks the conversion of UTF-8 text to a target code page, including what stands in for
 * characters the target lacks and for broken input.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

struct CodecCase {
    std::string utf8;
    CodePage target;
    std::string expected;
};

TEST(Utf8ToCodePage, ConvertsOrReplaces) {
    const CodecCase cases[] = {
        {"PUBLIC", CodePage::Utf8, "PUBLIC"},
        {"Fotos M\xc3\xbcller", CodePage::Utf8, "Fotos M\xc3\xbcller"},
        {"Fotos M\xc3\xbcller", CodePage::Windows1252, "Fotos M\xfcller"},
        {"\xe2\x82\xac 5", CodePage::Windows1252, "\x80 5"},
        {"\xe6\x97\xa5\xe6\x9c\xac", CodePage::Windows1252, "??"},
        {"\xf0\x9f\x93\x81 Musik", CodePage::Windows1252, "? Musik"},
        // Broken UTF-8 from a box: one replacement per bad sequence, the rest kept.
        {"a\xc3", CodePage::Utf8, "a\xef\xbf\xbd"},
        {"a\xe6\x97z", CodePage::Utf8, "a\xef\xbf\xbdz"},
        {"\xc0\xaf", CodePage::Utf8, "\xef\xbf\xbd\xef\xbf\xbd"},
        {"a\xffz", CodePage::Windows1252, "a?z"},
    };
    for (const CodecCase& c : cases)
        EXPECT_EQ(Utf8ToCodePage(c.utf8, c.target), c.expected) << c.utf8;
}

} // namespace
} // namespace tessel

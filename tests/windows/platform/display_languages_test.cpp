#include "platform/display_languages.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Run by Wine in a Japanese locale (tests/windows/CMakeLists.txt), which Wine makes the user's
// display language: the program then speaks Japanese to a Windows user, who sets no locale
// variable, as it speaks the desktop's language elsewhere.
TEST(DisplayLanguages, NameTheUsersChoiceAsALocale) {
    const std::vector<std::string> languages = SystemDisplayLanguages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "ja_JP");
}

} // namespace
} // namespace tessel

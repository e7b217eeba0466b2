/*
 * Checks how a requested language or the user's locale variables are matched to a shipped
 * translation. ShippedLanguageFor judges one name and may find nothing, while LocaleLanguage goes
 * through the variables in order and falls back to "en".
 */
#include "core/language_choice.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// English is not listed, yet "en" is a valid result, as it is for "C" and "POSIX".
const std::vector<std::string> Shipped = {"de", "fr", "ja", "pt_BR", "zh_CN"};

// Encoding and modifier are ignored, so de_DE.UTF-8@euro counts as de_DE and then falls back to
// "de". A bare "pt" finds pt_BR, but pt_PT does not. Case matters: "DE" finds nothing.
TEST(LanguageChoice, AskedByCodeOrLocaleName) {
    const struct {
        const char* asked;
        std::optional<std::string> chosen;
    } cases[] = {
        {"de", "de"},
        {"de_AT.UTF-8", "de"},
        {"de_DE.UTF-8@euro", "de"},
        {"pt_BR", "pt_BR"},
        {"pt_BR.UTF-8", "pt_BR"},
        {"pt", "pt_BR"},
        {"zh", "zh_CN"},
        {"en", "en"},
        {"en_GB.UTF-8", "en"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        // A territory of its own that is not shipped is another language for its readers.
        {"pt_PT.UTF-8", std::nullopt},
        {"zh_TW.UTF-8", std::nullopt},
        {"sv_SE.UTF-8", std::nullopt},
        {"", std::nullopt},
        {".UTF-8", std::nullopt},
        {"DE", std::nullopt},
    };
    for (const auto& [asked, chosen] : cases)
        EXPECT_EQ(ShippedLanguageFor(asked, Shipped), chosen) << asked;
}

// An empty variable is passed over. The first one is a list tried entry by entry: "sv:ja:de" skips
// sv and gives "ja", and if no entry is shipped, the later variables still count.
TEST(LanguageChoice, TheLocaleVariablesInTheirOrder) {
    const struct {
        LocaleVariables locale;
        const char* chosen;
    } cases[] = {
        {{}, "en"},
        {{"", "", "", "fr_FR.UTF-8"}, "fr"},
        {{"", "", "ja_JP.UTF-8", "fr_FR.UTF-8"}, "ja"},
        {{"", "de_DE.UTF-8", "ja_JP.UTF-8", "fr_FR.UTF-8"}, "de"},
        {{"sv:ja:de", "", "", "fr_FR.UTF-8"}, "ja"},
        {{"sv", "", "", "fr_FR.UTF-8"}, "fr"},
        {{"en_US:de", "", "", "fr_FR.UTF-8"}, "en"},
        // LC_ALL set to a language not shipped still overrides the variables after it.
        {{"", "sv_SE.UTF-8", "", "fr_FR.UTF-8"}, "en"},
        {{"", "C", "", "de_DE.UTF-8"}, "en"},
    };
    for (const auto& [locale, chosen] : cases)
        EXPECT_EQ(LocaleLanguage(locale, Shipped), chosen)
            << locale.language << "|" << locale.lcAll << "|" << locale.lcMessages << "|" << locale.lang;
}

} // namespace
} // namespace tessel

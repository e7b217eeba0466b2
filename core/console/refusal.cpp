/*
 * Builds refusals from translation keys and checks typed numbers in two steps, conversion first
 * and then the caller's own test.
 */
#include "core/console/refusal.h"

#include "core/translation.h"
#include "platform/conversion.h"

namespace tessel {

Refusal TranslatedRefusal(const std::string& textKey, const std::string& titleKey, MessageIcon icon) {
    return {TranslateText(textKey), TranslateText(titleKey), icon};
}

std::optional<Refusal> CheckTypedNumber(const std::string& typed, bool (*taken)(int), const char* textKey,
                                        const char* titleKey) {
    int number = 0;
    try {
        number = DigitsToInt(typed);
    } catch (const ConversionError& error) {
        // The caller's keys word only a number that is not taken; a failed conversion is told in
        // its own words, under the program's title and as an error.
        return Refusal{error.wordedWith(TranslateText(ConversionError::Wording)), ProgramTitle,
                       MessageIcon::Error};
    }
    if (!taken(number))
        return TranslatedRefusal(textKey, titleKey);
    return std::nullopt;
}

} // namespace tessel

#include "core/console/refusal.h"

#include "core/translation.h"
#include "platform/conversion.h"

namespace tessel {

Refusal TranslatedRefusal(const std::string& textKey, const std::string& titleKey, MessageIcon icon) {
    return {TranslateText(textKey), TranslateText(titleKey), icon};
}

TypedNumber ReadTypedNumber(const std::string& typed) {
    try {
        return {DigitsToInt(typed), std::nullopt};
    } catch (const ConversionError& error) {
        return {0, Refusal{error.what(), ProgramTitle, MessageIcon::Error}};
    }
}

} // namespace tessel

#pragma once

#include "platform/message_box.h"

#include <optional>
#include <string>

namespace tessel {

// What the user is told when a page, a dialog or `tessel` refuses an input; text and title are
// already translated. A window shows it as a message, `tessel` prints it on standard error, so both
// say the same.
struct Refusal {
    std::string text;
    std::string title;
    MessageIcon icon;
    bool operator==(const Refusal&) const = default;
};

// A refusal worded by its translation keys.
Refusal TranslatedRefusal(const std::string& textKey, const std::string& titleKey,
                          MessageIcon icon = MessageIcon::Information);

// A typed number that goes to the box as typed. Digits only, or the conversion's own words, told as
// any failed handler of the windows is; then a number the box takes, or the given refusal.
std::optional<Refusal> CheckTypedNumber(const std::string& typed, bool (*taken)(int), const char* textKey,
                                        const char* titleKey);

} // namespace tessel

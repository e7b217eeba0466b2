#pragma once

#include "core/console/refusal.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::cli {

// Tells a refused input on the given standard error, in the words the windows use; the exit
// status of refused input. The value the refusal is about, when given, shows in quotes, so that a
// blank in it or an empty value can be seen: in place when the window's text ends with it, else
// after the text. A password is never given.
int Refuse(std::ostream& err, const Refusal& refusal, std::optional<std::string_view> value = std::nullopt);

// A field of a window: the title of its messages, its caption, how many characters it holds, and
// whether what it holds is a password.
struct WindowField {
    const char* title;
    const char* caption;
    size_t length;
    bool secret = false;
};

// A value that the field could not take in, which the window therefore never sends; the refusal
// quotes it unless it is a password. Characters are counted as the window counts them, not as
// bytes.
std::optional<Refusal> CheckFieldLength(std::string_view typed, const WindowField& field);

// A date and a time of day that exist, as the box's clock needs them (the window's fields take any
// digits): a year of four digits, a month and a day of one or two; hours 0 to 23, minutes and
// seconds 0 to 59.
std::optional<Refusal> CheckCalendarDate(const std::string& year, const std::string& month,
                                         const std::string& day);
std::optional<Refusal> CheckTimeOfDay(const std::string& hour, const std::string& minute,
                                      const std::string& second);

} // namespace tessel::cli

#pragma once

#include "platform/text_key.h"

#include <stdexcept>
#include <string>

namespace tessel {

// Raised when a text that must hold a whole number does not. The handler guard shows it in an
// error box and ends the handler, as the windows expect of the platform's own conversion.
// what() is the English message; the windows show wordedWith(the wording translated).
class ConversionError final : public std::runtime_error {
  public:
    // The message's wording, "%1" standing for the text that is no number.
    static constexpr const char* Wording = TextKey("'%1' is not a valid integer value");

    explicit ConversionError(const std::string& text);
    std::string wordedWith(const std::string& wording) const;

  private:
    std::string m_text;
};

// Decimal text to int: optional sign, digits, nothing else (blanks around are allowed).
int StrToInt(const std::string& text);

// Decimal digits only, at least one: no blanks, sign or prefix, so the text can go out as typed.
// A number too large for an int comes back as the largest int, outside every range checked.
int DigitsToInt(const std::string& text);

} // namespace tessel

/*
 * Reads whole numbers from text with std::from_chars, which ignores the locale. One reader
 * forgives blanks and a sign and rejects a number too large for an int; the other takes bare
 * digits and caps such a number. Both throw the same error, which keeps the text so that its
 * message can be worded again later.
 */
#include "platform/conversion.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The wording with its first "%1" replaced by the text; a wording without one is kept whole.
std::string WordedWith(std::string wording, const std::string& text) {
    if (const size_t mark = wording.find("%1"); mark != std::string::npos)
        wording.replace(mark, 2, text);
    return wording;
}

} // namespace

namespace tessel {

ConversionError::ConversionError(const std::string& text)
    : std::runtime_error(WordedWith(Wording, text)), m_text(text) {}

std::string ConversionError::wordedWith(const std::string& wording) const {
    return WordedWith(wording, m_text);
}

int StrToInt(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        // from_chars accepts a minus but no plus, so the plus is skipped here.
        if (*first == '+')
            ++first;
        int value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // ptr == last rejects trailing characters, as in "12a"; a number out of range sets ec and
        // throws as well.
        if (ec == std::errc() && ptr == last && first != last)
            return value;
    }
    throw ConversionError(text);
}

int DigitsToInt(const std::string& text) {
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly)
        throw ConversionError(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value unchanged on overflow, so the 0 must not be returned.
    return error == std::errc::result_out_of_range ? std::numeric_limits<int>::max() : value;
}

} // namespace tessel

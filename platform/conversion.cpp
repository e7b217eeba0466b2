#include "platform/conversion.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tessel {

int StrToInt(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        if (*first == '+')
            ++first;
        int value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr == last && first != last)
            return value;
    }
    throw ConversionError("'" + text + "' is not a valid integer value");
}

int DigitsToInt(const std::string& text) {
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly)
        throw ConversionError("'" + text + "' is not a valid integer value");
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc::result_out_of_range ? std::numeric_limits<int>::max() : value;
}

} // namespace tessel

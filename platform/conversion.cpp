#include "platform/conversion.h"

#include <charconv>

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

} // namespace tessel

#pragma once

#include <string>
#include <string_view>

namespace tessel::testing {

// One line of a state page as a box writes it: key="value"; and CR LF.
inline std::string Line(std::string_view key, std::string_view value) {
    return std::string(key).append("=\"").append(value).append("\";\r\n");
}

} // namespace tessel::testing

#pragma once

#include <string>
#include <string_view>

namespace tessel {

// Standard alphabet with '=' padding and no line breaks, as Basic authorization expects.
std::string Base64Encode(std::string_view bytes);

} // namespace tessel

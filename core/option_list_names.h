#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The names of an option list from the state page (shares, folders, accounts), each as the
// program's text (a byte that is not UTF-8 becomes U+FFFD), in the box's order.
std::vector<std::string> OptionListNames(std::string_view optionList);

} // namespace tessel

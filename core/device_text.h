#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel {

// The names of an option list from the state page (shares, folders, accounts), each turned from
// the box's UTF-8 into the system code page, in the box's order.
std::vector<std::string> OptionNames(std::string_view optionList);

} // namespace tessel

#include "core/option_list_names.h"

#include "net/page_values.h"
#include "platform/text_codec.h"

namespace tessel {

std::vector<std::string> OptionListNames(std::string_view optionList) {
    std::vector<std::string> names = OptionListValues(optionList);
    for (std::string& name : names)
        name = Utf8ToCodePage(name);
    return names;
}

} // namespace tessel

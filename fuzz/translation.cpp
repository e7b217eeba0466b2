// The caption translation file, read in either code page.
#include "core/translation.h"
#include "fuzz/property.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <sstream>

namespace tessel::fuzz {
namespace {

constexpr CodePage CodePages[] = {CodePage::Utf8, CodePage::Windows1252};

// The file's lines as the lookup compares them: without their ending, the first without its
// byte order mark, converted into the code page.
std::vector<std::string> ConvertedLines(const std::string& file, CodePage codePage) {
    std::vector<std::string> lines;
    std::istringstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (lines.empty() && line.starts_with("\xEF\xBB\xBF"))
            line.erase(0, 3);
        lines.push_back(Utf8ToCodePage(line, codePage));
    }
    return lines;
}

// The caption a reader of the file expects: the value of the first line "key=value", or the key
// itself when there is none or its value is empty.
std::string ExpectedCaption(const std::string& file, const std::string& key, CodePage codePage) {
    if (key.find('=') != std::string::npos)
        return key;
    for (const std::string& line : ConvertedLines(file, codePage)) {
        if (line.starts_with(key + "="))
            return line.size() > key.size() + 1 ? line.substr(key.size() + 1) : key;
    }
    return key;
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel;
    using namespace tessel::fuzz;
    FuzzedDataProvider input(data, size);
    const CodePage codePage = input.PickValueInArray(CodePages);
    const std::string key = input.ConsumeRandomLengthString(64);
    const std::string file = input.ConsumeRemainingBytesAsString();
    std::istringstream stream(file);
    const std::string caption = TranslateFromStream(stream, key, codePage);
    if (!key.empty())
        Require(!caption.empty(), "a non-empty key never gives an empty caption");
    Require(caption == ExpectedCaption(file, key, codePage), "the caption is the first entry for its key");
    return 0;
}

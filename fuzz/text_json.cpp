// Text from a box in the code page, and the JSON `tessel` and the simulator write of it.
#include "cli/json_text.h"
#include "fuzz/property.h"
#include "platform/text_codec.h"
#include "sim/request_log.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace tessel::fuzz {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes.
constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// After an erase the search goes on from the same position, so replacements standing side by side
// all go. A U+FFFD that was in the input itself goes too, which is harmless because both sides of
// the comparison lose it.
std::string WithoutReplacements(std::string text) {
    for (size_t at = text.find(Replacement); at != std::string::npos; at = text.find(Replacement, at))
        text.erase(at, Replacement.size());
    return text;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void CheckConversions(std::string_view text) {
    const bool valid = IsValidUtf8(text);
    const std::string converted = Utf8ToCodePage(text, CodePage::Utf8);
    Require(IsValidUtf8(converted), "the UTF-8 conversion gives valid UTF-8");
    Require(!valid || converted == text, "valid UTF-8 is converted unchanged");
    const std::string replaced = cli::WithInvalidBytesReplaced(text);
    Require(IsValidUtf8(replaced), "replacing invalid bytes gives valid UTF-8");
    Require(!valid || replaced == text, "valid UTF-8 keeps its bytes for JSON");
    // Compared without the replacement characters, so the two may mark the same broken sequence
    // with a different number of them and still agree.
    Require(WithoutReplacements(converted) == WithoutReplacements(replaced),
            "both replacements keep the same valid characters");
    const std::string single = Utf8ToCodePage(text, CodePage::Windows1252);
    // Every UTF-8 character has at least one byte, so one byte per character can never be longer
    // than the input: a two-byte "é" becomes one byte.
    Require(single.size() <= text.size(), "a single-byte code page takes one byte per character");
    Require(!IsAscii(text) || single == text, "ASCII is converted unchanged");
}

void CheckJsonObject(FuzzedDataProvider& input) {
    std::vector<std::pair<std::string, std::string>> texts;
    std::map<std::string, std::string> expected;
    // Each pass takes at least one byte while any is left, so the loop ends; a name that uses up
    // the input gets an empty value.
    while (input.remaining_bytes() > 0) {
        std::string name = input.ConsumeRandomLengthString(32);
        std::string value = input.ConsumeRandomLengthString(64);
        // Filled before the strings are moved away below. Names that become equal once repaired
        // share one entry and the later value wins, so the object must have as many fields as
        // there are different repaired names.
        expected[cli::WithInvalidBytesReplaced(name)] = cli::WithInvalidBytesReplaced(value);
        texts.emplace_back(std::move(name), std::move(value));
    }
    const std::string json = cli::JsonObject({texts.begin(), texts.end()});
    Require(json.find('\n') == std::string::npos, "a JSON object takes one line");
    Require(ParsesAsJson(json), "a JSON object always parses");
    const nlohmann::json parsed = nlohmann::json::parse(json);
    Require(parsed.size() == expected.size(), "the JSON object has every field");
    for (const auto& [name, value] : expected)
        Require(parsed.at(name) == value, "each JSON field holds its value");
}

void CheckLogString(std::string_view text) {
    const std::string literal = sim::JsonString(text);
    // Invalid UTF-8 is still passed to JsonString above, but only valid text has to read back the
    // same.
    if (IsValidUtf8(text))
        Require(ParsesAsJson(literal) && nlohmann::json::parse(literal) == text,
                "a log string reads back as written");
}

} // namespace
} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckConversions(text);
    CheckLogString(text);
    // The same bytes are used a second time, now cut into names and values.
    FuzzedDataProvider input(data, size);
    CheckJsonObject(input);
    return 0;
}

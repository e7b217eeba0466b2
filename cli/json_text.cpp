/*
 * Turns text and search rows into JSON that is well-formed UTF-8 whatever bytes came in. Names and
 * values pass through WithInvalidBytesReplaced before they enter a JSON object, because the
 * library's dump() throws on invalid UTF-8 by default. That function walks its input with
 * ValidSequenceLength, and DevicesJson builds its array from one JsonObject text per row.
 */
#include "cli/json_text.h"

#include <nlohmann/json.hpp>

namespace tessel::cli {
namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the start of bytes, 0 when there is none.
size_t ValidSequenceLength(std::string_view bytes) {
    // Plain char may be signed, and a byte such as 0xC2 would then compare as a negative number,
    // below 0x80. The caller must pass at least one byte.
    const auto byte = [&bytes](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    // These bounds apply to the second byte alone; later bytes always range from 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // no overlong forms
        high = lead == 0xED ? 0x9F : high; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size test must stay first, as byte(1) may lie past the end. A text cut to E2 82 has 2
    // bytes where E2 needs 3, so the result is 0.
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

nlohmann::ordered_json ObjectOf(const std::vector<std::pair<std::string_view, std::string_view>>& fields) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    // A name given twice keeps its first position and takes the later value.
    for (const auto& [name, value] : fields)
        object[WithInvalidBytesReplaced(name)] = WithInvalidBytesReplaced(value);
    return object;
}

} // namespace

std::string WithInvalidBytesReplaced(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = ValidSequenceLength(text);
        if (length == 0) {
            out += ReplacementCharacter;
            // Only the one bad byte is dropped, so a good character right after it survives: E2 82
            // 41 becomes two replacements and then "A".
            text.remove_prefix(1);
        } else {
            out += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return out;
}

std::string JsonObject(const std::vector<std::pair<std::string_view, std::string_view>>& fields) {
    return ObjectOf(fields).dump();
}

std::string DevicesJson(const std::vector<DeviceRow>& rows) {
    std::string out = "[";
    // The separator goes before every row but the first, so no comma trails; no rows give "[]".
    for (size_t i = 0; i < rows.size(); ++i) {
        out += i ? ",\n " : "";
        out += JsonObject({{"address", rows[i].address},
                           {"disk_name", rows[i].fields.diskName},
                           {"group_name", rows[i].fields.groupName},
                           {"firmware_version", rows[i].fields.firmwareVersion}});
    }
    return out + "]";
}

} // namespace tessel::cli

/*
 * Turns values into tab-separated rows that can be split again without ambiguity. DevicesPlain
 * makes a row per device with PlainRow, which escapes each field through PlainField before joining
 * them.
 */
#include "cli/plain_text.h"

namespace tessel::cli {

std::string PlainField(std::string_view value) {
    std::string field;
    field.reserve(value.size());
    for (const char byte : value) {
        switch (byte) {
        case '\t':
            field += "\\t";
            break;
        case '\n':
            field += "\\n";
            break;
        case '\r':
            field += "\\r";
            break;
        // Escaped as well, so that a backslash followed by the letter t in a value stays distinct
        // from an escaped tab.
        case '\\':
            field += "\\\\";
            break;
        default:
            field += byte;
        }
    }
    return field;
}

std::string PlainRow(const std::vector<std::string_view>& fields) {
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row.append(i ? "\t" : "").append(PlainField(fields[i]));
    return row + "\n";
}

std::string DevicesPlain(const std::vector<DeviceRow>& rows) {
    std::string out;
    for (const DeviceRow& row : rows)
        out += PlainRow({row.address, row.fields.diskName, row.fields.groupName, row.fields.firmwareVersion});
    return out;
}

} // namespace tessel::cli

/*
 * Checks the tab-separated output: tabs, line breaks and backslashes in a value are written as
 * escapes, so a row stays one line with a fixed number of fields. Other bytes, even invalid UTF-8,
 * pass through.
 */
#include "cli/plain_text.h"

#include <gtest/gtest.h>

namespace tessel::cli {
namespace {

TEST(PlainText, EscapesWhatWouldSplitARowOrAField) {
    const struct {
        std::string value;
        std::string field;
    } cases[] = {
        {"NAS-1", "NAS-1"},
        {"a\tb", "a\\tb"},
        {"line\nnext\r\n", "line\\nnext\\r\\n"},
        {"C:\\share\\t", "C:\\\\share\\\\t"},
        {"Caf\xE9 \"x\"", "Caf\xE9 \"x\""},
        {"", ""},
    };
    // Two equal fields make the row check cover both the separator and the line end.
    for (const auto& [value, field] : cases) {
        EXPECT_EQ(PlainField(value), field) << value;
        EXPECT_EQ(PlainRow({value, value}), std::string(field).append("\t").append(field).append("\n"))
            << value;
    }
}

TEST(PlainText, DeviceRowsAreTabSeparatedWithoutHeader) {
    DeviceRow row;
    row.address = "192.168.1.30";
    row.fields.diskName = "NAS\tONE";
    row.fields.groupName = "HOME";
    row.fields.firmwareVersion = "1.2";
    EXPECT_EQ(DevicesPlain({row, row}),
              "192.168.1.30\tNAS\\tONE\tHOME\t1.2\n192.168.1.30\tNAS\\tONE\tHOME\t1.2\n");
    EXPECT_EQ(DevicesPlain({}), "");
}

} // namespace
} // namespace tessel::cli

/*
 * Parses one query string that holds the awkward forms together, percent and plus escapes, an
 * empty value, a name without an equals sign and a repeated name, then looks values up by
 * case-sensitive name.
 */
#include "sim/query.h"

#include <gtest/gtest.h>

namespace tessel::sim {
namespace {

TEST(SimQuery, ParametersAreDecodedAndTheFirstOfARepeatedNameCounts) {
    const QueryParameters query =
        QueryParameters::Parse("redirect=id.htm&hostname=NAS%2D1&to_name=&flag&hostname=second&name+x=a%3Db");
    EXPECT_EQ(query.Value("redirect"), "id.htm");
    EXPECT_EQ(query.Value("hostname"), "NAS-1");
    EXPECT_EQ(query.Value("to_name"), "");
    EXPECT_EQ(query.Value("flag"), "");
    EXPECT_EQ(query.Value("name x"), "a=b");
    EXPECT_EQ(query.Value("Hostname"), std::nullopt);
    EXPECT_EQ(query.Value("missing"), std::nullopt);
}

} // namespace
} // namespace tessel::sim

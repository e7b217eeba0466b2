/*
 * Checks how a word list is split, given which names take a value and which are plain flags, and
 * that bad input throws UsageError.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

namespace tessel::cli {
namespace {

TEST(Arguments, SplitsFlagsOptionsAndWords) {
    const Arguments arguments({"10.0.0.5", "--user", "bob", "host_name", "--json"}, {"--user"}, {"--json"});
    EXPECT_EQ(arguments.positional(), (std::vector<std::string>{"10.0.0.5", "host_name"}));
    EXPECT_EQ(arguments.option("--user", "admin"), "bob");
    EXPECT_TRUE(arguments.flag("--json"));
    // A name that was neither given nor declared reads as false instead of throwing.
    EXPECT_FALSE(arguments.flag("--show-secrets"));
    EXPECT_EQ(arguments.required(0, "ADDRESS"), "10.0.0.5");
}

TEST(Arguments, RefusesWhatItDoesNotKnow) {
    // A password option does not exist: passwords never come from the command line.
    EXPECT_THROW(Arguments({"10.0.0.5", "--password", "x"}, {"--user"}, {"--json"}), UsageError);
    // The option is known here, but the value that must follow it is missing.
    EXPECT_THROW(Arguments({"--user"}, {"--user"}, {}), UsageError);
    EXPECT_THROW(Arguments({}, {}, {}).required(0, "ADDRESS"), UsageError);
}

} // namespace
} // namespace tessel::cli

/*
 * Gives ParseOptions one argument list per case and checks that it is either accepted or refused
 * with a message holding the expected text, so a new rule needs just one more row.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "support/CaseName.h"

namespace {

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    // Looked up as a part of the message, so a row may quote just the option's name.
    const char* error;  // empty: accepted
};

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, RefusesWhatCouldNeverEndOrWouldBeStoredWrong) {
    std::string error;
    const auto options = ParseOptions(GetParam().args, error);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(options) << error;
    } else {
        EXPECT_FALSE(options);
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// The money rows sit at the limit: 2147483647 passes, while 2147483648 and -2147483649 are each
// one step too far. 3.4e38 still fits a float, so refusing it takes a limit on the length of a
// run, not just an overflow check.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(OptionCase{"seconds nan", {"--seconds", "nan"}, "option --seconds: expected a number"},
                      OptionCase{"seconds inf", {"--seconds", "inf"}, "option --seconds"},
                      OptionCase{"seconds beyond any run", {"--seconds", "3.4e38"}, "option --seconds"},
                      OptionCase{"seconds beyond double", {"--seconds", "1e400"}, "option --seconds"},
                      OptionCase{"half an hour", {"--seconds", "1800"}, ""},
                      OptionCase{"money beyond 32 bits", {"--prefs", "Money=2147483648"}, "beyond the 32-bit"},
                      OptionCase{"money below 32 bits", {"--prefs", "Money=-2147483649"}, "beyond the 32-bit"},
                      OptionCase{"largest money", {"--prefs", "Money=2147483647"}, ""},
                      OptionCase{"text value", {"--prefs", "Areas=[]"}, ""},
                      OptionCase{"autoplay", {"--autoplay", "--seed", "7"}, ""}),
    NamedCase{});

}  // namespace

// How expected values are compared with what the game holds, and how they are shown.

#include "app/value_match.h"

#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Pins down how a value found in the game is judged equal to the one a script expects, and how
// values are printed in reports. Both sides of a comparison are written as JSON text and parsed in
// the test.
struct MatchCase {
    const char* seen;
    const char* expected;
    bool same;
};

class SameValueTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(SameValueTest, NumbersWithinToleranceEverythingElseExactly) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(sameValue(nlohmann::json::parse(c.seen), nlohmann::json::parse(c.expected)), c.same)
        << c.seen << " vs " << c.expected;
}

// The tolerance grows with the numbers: 0.5 apart passes at 100000, while 0.05 apart fails at 0.7.
// Lists and objects apply it to their elements.
INSTANTIATE_TEST_SUITE_P(
    Values, SameValueTest,
    ::testing::Values(MatchCase{"0.699999988079071", "0.7", true}, MatchCase{"0.75", "0.7", false},
                      MatchCase{"100000.0", "100000.5", true}, MatchCase{"100000.0", "100020", false},
                      MatchCase{"0.00001", "0", true}, MatchCase{"3", "3.0", true},
                      MatchCase{"[1.0, 0.5]", "[1, 0.50001]", true}, MatchCase{"[1.0, 0.5]", "[1.0]", false},
                      MatchCase{"{\"a\": 1}", "{\"a\": 1.00001}", true},
                      MatchCase{"{\"a\": 1}", "{\"b\": 1}", false}, MatchCase{"true", "1", false},
                      MatchCase{"\"Pause\"", "\"pause\"", false}, MatchCase{"null", "null", true}),
    kerbside::testing::caseName);

// As a double, 0.7f is 0.699999988079071, which must still be shown as 0.7.
TEST(ShowValueTest, WritesFloatsToTheDigitsTheyHold) {
    EXPECT_EQ(showValue(nlohmann::json(0.7f)), "0.7");
    EXPECT_EQ(showValue(nlohmann::json::parse(R"({"fill": [0.1, 2]})")), R"({"fill":[0.1,2]})");
}

}  // namespace
}  // namespace kerbside::testing

// The one line a lesson driven by the instructor ends with.

#include "app/lesson_summary.h"

#include <sstream>

#include <gtest/gtest.h>

namespace kerbside::testing {
namespace {

// Returns the printed text with its newline, so the tests compare the whole line, punctuation
// included.
std::string line(const LessonSummary& summary) {
    std::ostringstream out;
    printLessonSummary(out, summary);
    return out.str();
}

// Time is rounded to one decimal, 64.42 to 64.4, and the parking place to two, 36.016 to 36.02.
// Only the first and third coordinates are printed; the middle one, 1, is left out.
TEST(LessonSummaryTest, TellsTheTimeThePayoutAndWhereTheCarParked) {
    LessonSummary s;
    s.lesson = 7;
    s.outcome = LessonOutcome::Completed;
    s.seconds = 64.42;
    s.payoutCash = 10000;
    s.payoutGold = 10;
    s.place = {36.016f, 1, 123.484f};
    EXPECT_EQ(line(s),
              "lesson 7: completed in 64.4 s, payout 10000 cash and 10 gold, no fines; parked at (36.02, "
              "123.48)\n");
}

// Here the place is rounded to whole numbers, (-3.2, 126.4) to (-3, 126), and the reason follows
// it. Each fine is listed with its amount, zone and time, without its position.
TEST(LessonSummaryTest, NamesThePlaceTheReasonAndTheFinesOfALessonNotCompleted) {
    LessonSummary s;
    s.lesson = 35;
    s.outcome = LessonOutcome::Failed;
    s.seconds = 203.8;
    s.place = {-3.2f, 0, 126.4f};
    s.reason = "fined at zone Red (-3, 126)";
    s.fines = {{35.7, {0, 0, 0}, "Red", -20}, {68.4, {0, 0, 0}, "PYes", -20}};
    EXPECT_EQ(line(s),
              "lesson 35: failed after 203.8 s at (-3, 126): fined at zone Red (-3, 126) (2 fines: -20 at "
              "Red (35.7 s) "
              "-20 at PYes (68.4 s))\n");
    // The same summary is used again, so lesson, time and place carry over. With the list emptied
    // the ending becomes "(no fines)".
    s.outcome = LessonOutcome::GaveUp;
    s.fines.clear();
    s.reason = "route not connected: the town has no lanes to drive on";
    EXPECT_EQ(
        line(s),
        "lesson 35: not completed after 203.8 s at (-3, 126): route not connected: the town has no lanes to "
        "drive on (no fines)\n");
}

}  // namespace
}  // namespace kerbside::testing

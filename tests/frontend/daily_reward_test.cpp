// The daily reward: the "PlayDate" text, the day check's outcomes and the claims.

#include <cctype>

#include "front_end_scene.h"
#include "frontend/local_clock.h"
#include "frontend/play_date.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// Both directions are checked against a literal, so a change made to the writer and the reader
// together still fails here. The leap day of 2024 must be readable, while the same day in 2026 is
// refused in the next test.
TEST(PlayDateTest, WritesAndReadsOneFixedForm) {
    const LocalDateTime moment{2026, 2, 28, 23, 5, 9};
    EXPECT_EQ(formatPlayDate(moment), "2026-02-28T23:05:09");
    EXPECT_EQ(parsePlayDate("2026-02-28T23:05:09"), moment);
    EXPECT_EQ(parsePlayDate("2024-02-29T00:00:00"), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
}

TEST(PlayDateTest, AnythingElseIsUnreadable) {
    // Apart from the empty text, each one misses the form in its own way: another layout, no
    // seconds, a zone suffix, a month, day, hour, minute or second out of range, or a sign or
    // letter where a digit belongs.
    for (const char* text :
         {"", "23/12/2026 03:45:22", "12/23/2026 3:45:22 AM", "2026-12-23 03:45:22", "2026-12-23T03:45",
          "2026-12-23T03:45:22Z", "2026-12-23T03:45:22+01:00", "2026-13-01T00:00:00", "2026-02-29T00:00:00",
          "2026-12-23T24:00:00", "2026-12-23T03:60:00", "2026-12-23T03:45:60", "+026-12-23T03:45:22",
          "2026-1a-23T03:45:22"})
        EXPECT_FALSE(parsePlayDate(text)) << text;
}

TEST(PlayDateTest, WholeDaysAreTruncatedTowardZero) {
    // Counting from noon on 30 December, midnight on the 29th is 36 hours back. That is -1.5 days,
    // so truncation gives -1 where rounding down would give -2.
    const LocalDateTime from{2026, 12, 30, 12, 0, 0};
    EXPECT_EQ(wholeDaysBetween(from, {2027, 1, 1, 11, 0, 0}), 1) << "47 hours";
    EXPECT_EQ(wholeDaysBetween(from, {2027, 1, 1, 12, 0, 0}), 2);
    EXPECT_EQ(wholeDaysBetween(from, {2026, 12, 31, 11, 59, 59}), 0);
    EXPECT_EQ(wholeDaysBetween(from, {2026, 12, 29, 0, 0, 0}), -1) << "a saved date in the future";
    // The widest span four-digit years allow. Years 0 to 9999 hold 3652425 days and the last one
    // is a second short, hence 3652424. In seconds this is far beyond 32 bits.
    EXPECT_EQ(wholeDaysBetween({0, 1, 1, 0, 0, 0}, {9999, 12, 31, 23, 59, 59}), 3652424);
}

// The constructor fixes the clock and the preferences but loads nothing, because the day check has
// already run when load() returns. A test changes preferences first and then calls startWith() or
// load().
class DailyRewardTest : public FrontEndTest {
  protected:
    static constexpr LocalDateTime kNow{2026, 12, 23, 10, 0, 0};

    DailyRewardTest() {
        runtime.prefs().setInt("FT", 1);
        runtime.service<LocalClock>().pretend(kNow);
    }
    void startWith(const std::string& playDate, int claimValue) {
        runtime.prefs().setString("PlayDate", playDate);
        runtime.prefs().setInt("ClaimValue", claimValue);
        load();
    }
    bool claimable(int day) { return component<Button>("ClaimButton" + std::to_string(day)).interactable; }
    bool claimed(int day) {
        const std::string d = std::to_string(day);
        // Also checks on each call that one label of the pair is shown and the other hidden. A
        // failure is reported without stopping the test.
        EXPECT_NE(shown("Claim" + d), shown("Claimed" + d)) << "day " << day << " shows one label";
        return shown("Claimed" + d);
    }
    // Day by day: 'c' claimed, 'o' open to claim, '-' neither.
    std::string ladder() {
        // A tile that is both claimed and claimable gives '?', which no expected ladder contains,
        // so that state fails the comparison.
        std::string out;
        for (int day = 0; day < 7; ++day)
            out += claimed(day) ? (claimable(day) ? '?' : 'c') : (claimable(day) ? 'o' : '-');
        return out;
    }
};

// One saved state and what the day check makes of it. claimValue is the number of days already
// claimed, so it is also the index of the next tile to open.
struct DayCase {
    const char* what;
    std::string playDate;
    int claimValue;
    std::string ladder;
    int claimValueAfter;
    bool offered;
    bool playDateRenewed;
};

class DayCheckTest : public DailyRewardTest, public ::testing::WithParamInterface<DayCase> {};

// The ladder and keys are settled by load() alone. The reward window is looked at only after the
// tap and a second of play.
TEST_P(DayCheckTest, Outcome) {
    const DayCase& c = GetParam();
    startWith(c.playDate, c.claimValue);
    EXPECT_EQ(ladder(), c.ladder);
    EXPECT_EQ(keyInt("ClaimValue"), c.claimValueAfter);
    EXPECT_EQ(menu().ClaimValue, c.claimValueAfter);
    EXPECT_EQ(menu().isdailyrewardready, c.offered);
    // A date that is not renewed must keep its exact text, or the time already waited would be
    // lost.
    EXPECT_EQ(keyString("PlayDate"), c.playDateRenewed ? "2026-12-23T10:00:00" : c.playDate);
    press("TapToContinue");
    simulate(1);
    EXPECT_EQ(shown("DailyrewardWindow"), c.offered);
}

// Now is 23 December 10:00. One or two whole days open the next tile, three restart the ladder,
// and none or a negative count leaves all as it was. From 10:00:01 the day before, 23:59:59 have
// passed, which is no whole day. A complete ladder is still offered though no tile is open, and
// position 9 stays saved as 9 while the ladder shows day one.
INSTANTIATE_TEST_SUITE_P(
    Ladder, DayCheckTest,
    ::testing::Values(DayCase{"less than a day", "2026-12-22T10:00:01", 3, "ccc----", 3, false, false},
                      DayCase{"47 hours is one day", "2026-12-21T11:00:00", 3, "ccco---", 3, true, true},
                      DayCase{"two days", "2026-12-21T10:00:00", 3, "ccco---", 3, true, true},
                      DayCase{"three days restart", "2026-12-20T10:00:00", 3, "o------", 0, true, true},
                      DayCase{"a date in the future", "2027-01-05T00:00:00", 2, "cc-----", 2, false, false},
                      DayCase{"unreadable restarts", "23/12/2026 03:45:22", 5, "o------", 0, true, true},
                      DayCase{"complete ladder, new day", "2026-12-22T09:00:00", 7, "ccccccc", 7, true, true},
                      DayCase{"damaged position", "2026-12-22T09:00:00", 9, "o------", 9, true, true},
                      DayCase{"new ladder, new day", "2026-12-22T09:00:00", 0, "o------", 0, true, true}),
    [](const auto& test) {
        // Test names may hold only letters, digits and underscores, so "two days" becomes
        // "two_days". The cast is needed because isalnum is undefined for negative char values.
        std::string name = test.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The restart must also renew PlayDate. With the old date kept, the second load eight hours later
// would count 22 days again and wipe the claim just made.
TEST_F(DailyRewardTest, ARestartIsNotRepeatedAtTheNextStart) {
    startWith("2026-12-01T10:00:00", 4);
    press("TapToContinue");
    press("ClaimButton0");
    EXPECT_EQ(keyInt("ClaimValue"), 1);
    runtime.service<LocalClock>().pretend({2026, 12, 23, 18, 0, 0});
    load();
    EXPECT_EQ(keyInt("ClaimValue"), 1);
    EXPECT_EQ(ladder(), "c------");
}

TEST_F(DailyRewardTest, FirstLaunchOffersDayOneAndItsClaimPaysAndCloses) {
    runtime.prefs().setInt("FT", 0);
    load();
    EXPECT_EQ(ladder(), "o------");
    press("TapToContinue");
    simulate(1);
    ASSERT_TRUE(shown("DailyrewardWindow"));
    press("ClaimButton0");
    // Day one pays 10000, so 35000 of this was in the total before the claim.
    EXPECT_EQ(keyInt("TotalCash"), 45000);
    EXPECT_EQ(component<Text>("DRDollarText").text, "45000");
    EXPECT_EQ(keyInt("ClaimValue"), 1);
    EXPECT_EQ(ladder(), "c------") << "the next day opens only at a later day check";
    EXPECT_FALSE(shown("DailyrewardWindow"));
    EXPECT_TRUE(shown("MainMenuWindow"));
    EXPECT_EQ(sounds("next"), 1u);
}

struct ClaimCase {
    int day;
    int cash;
    int gold;
    int car;  // -1: none
};

class ClaimTest : public DailyRewardTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, PaysTheDaysReward) {
    const ClaimCase& c = GetParam();
    runtime.prefs().setInt("TotalCash", 1000);
    runtime.prefs().setInt("TotalGold", 10);
    // The saved date is 25 hours back, one whole day, so the tile at index c.day is the open one.
    startWith("2026-12-22T09:00:00", c.day);
    press("TapToContinue");
    ASSERT_TRUE(claimable(c.day));
    press("ClaimButton" + std::to_string(c.day));
    EXPECT_EQ(keyInt("TotalCash"), 1000 + c.cash);
    EXPECT_EQ(keyInt("TotalGold"), 10 + c.gold);
    EXPECT_EQ(keyInt("ClaimValue"), c.day + 1);
    // Every car is checked, in the menu's array and in the saved keys, so a reward that unlocks a
    // wrong or second car fails.
    for (int car = 0; car < 19; ++car) {
        const int owned = car == c.car ? 1 : 0;
        EXPECT_EQ(menu().CarStatus[car], owned) << "car " << car;
        EXPECT_EQ(keyInt("Car" + std::to_string(car)), owned) << "car " << car;
    }
    EXPECT_FALSE(claimable(c.day));
    EXPECT_TRUE(claimed(c.day));
}

INSTANTIATE_TEST_SUITE_P(Ladder, ClaimTest,
                         ::testing::Values(ClaimCase{0, 10000, 0, -1}, ClaimCase{1, 0, 0, 3},
                                           ClaimCase{2, 0, 0, 6}, ClaimCase{3, 50000, 0, -1},
                                           ClaimCase{4, 0, 100, -1}, ClaimCase{5, 0, 150, -1},
                                           ClaimCase{6, 0, 0, 12}),
                         kerbside::testing::caseName);

TEST_F(DailyRewardTest, ANearlyFullTotalStaysAtItsLimit) {
    // 2147480000 + 10000 would pass the largest 32-bit int by 6353, so the total must stop at
    // 2147483647 and not wrap to a negative one.
    runtime.prefs().setInt("TotalCash", 2147480000);
    startWith("2026-12-22T09:00:00", 0);
    press("TapToContinue");
    press("ClaimButton0");
    EXPECT_EQ(keyInt("TotalCash"), 2147483647);
}

}  // namespace
}  // namespace kerbside::testing

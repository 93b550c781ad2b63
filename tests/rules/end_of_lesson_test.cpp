// The end of a lesson: the revive window and its countdown, both revives through a
// rewarded video, the failed lesson, and the completion with its payout, saved totals,
// game-services reports and the completion window's rewards.

#include <gtest/gtest.h>

#include "ads/analytics/leader_lanecrest.h"
#include "engine/core/log.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_camera.h"
#include "rules/rules_scene.h"
#include "state/saved_keys.h"
#include "support/case_names.h"
#include "support/fake_ads.h"

namespace kerbside::testing {

namespace {

// Plays the end of a lesson by calling the manager directly and reads the outcome from its fields,
// the shown objects, the log and the saved preferences. Accidents or mistakes drive a counter
// below zero, which opens the revive window; from there the countdown runs out or a rewarded video
// refills the counter. Tests that steer adverts install FakeAds before loading the scene, close
// the interstitial that holds the countdown, then start a video and finish it with or without its
// reward. The completion tests set CurrentCash as the score and call CompleteWindow.
class EndOfLesson : public RulesTest {
  protected:
    std::string text(const std::string& id) { return object(id).getComponent<Text>()->text; }
    // Damage starts at 2 and each accident takes one, so two leave 0 and the lesson goes on, while
    // the third makes it -1 and opens the revive window.
    void accidents(int n) {
        for (int i = 0; i < n; ++i) manager->Accident();
    }
    // Reports go out only when both hold: the platform is Android and the player is signed in.
    void signIn(bool android = true) {
        runtime.service<Platform>().pretendPlatform(android ? RuntimePlatform::Android
                                                            : RuntimePlatform::LinuxPlayer);
        runtime.service<GameServices>().pretendSignedIn(true);
    }
    int saved(std::string_view key) { return runtime.prefs().getInt(key); }
};

}  // namespace

TEST_F(EndOfLesson, CountdownFromFiveFailsTheLessonOnce) {
    load();
    accidents(3);
    EXPECT_TRUE(manager->reviveBool);
    EXPECT_TRUE(shown("UIPArent"));
    EXPECT_TRUE(shown("FailWindow"));
    EXPECT_TRUE(shown("ReviveDamage"));
    EXPECT_TRUE(logged("ReviveCallerDamage"));
    // One frame takes the timer just below 5, and the texts show whole seconds rounded down, hence
    // "4".
    frames(1);
    EXPECT_EQ(text("RDtext"), "4");
    EXPECT_EQ(text("RMtext"), "4");
    // With the frame above this stays short of five seconds; the next 0.2 crosses them.
    simulate(4.9);
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 0u);
    simulate(0.2);
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 1u);
    EXPECT_EQ(text("RDtext"), "0");
    EXPECT_FALSE(manager->reviveBool);
    EXPECT_FALSE(shown("ReviveDamage"));
    EXPECT_FALSE(shown("ReviveMistakes"));
    EXPECT_TRUE(shown("FailWindow"));
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.01);
    EXPECT_FLOAT_EQ(manager->CarCamObj->camera()->farClipPlane(), 10);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown("DamageStatsother_" + std::to_string(i)));
    // The failure must not repeat once the countdown has ended, however many frames follow.
    frames(100);
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 1u);
}

TEST_F(EndOfLesson, CountdownHoldsWhileTheReviveAdvertIsOnScreen) {
    auto ads = FakeAds::install(runtime);
    load();
    accidents(3);
    ASSERT_EQ(ads->interCloses.size(), 1u);  // "fail1" as the window opens
    // Four times the countdown's length passes, yet the timer must not have moved from 5. Once the
    // advert closes, the full five seconds still have to run.
    simulate(20);
    EXPECT_FLOAT_EQ(manager->revivetimer, 5);
    EXPECT_TRUE(manager->reviveBool);
    ads->closeInters();
    simulate(5.1);
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 1u);
}

TEST_F(EndOfLesson, DamageReviveRefillsTheDamageOnly) {
    auto ads = FakeAds::install(runtime);
    // Mistakes start at 5 here, so the two below leave 3 and hide the top two bars, 5 and 4. The
    // damage revive must leave them that way.
    loadLevel(5);
    manager->Mistakes();
    manager->Mistakes();
    accidents(3);
    ads->closeInters();
    // Lets the countdown run a little, so that finding the timer back at 5 later shows it was
    // reset.
    frames(30);
    manager->DamageRevive();
    EXPECT_TRUE(logged("======== DamageRevive============="));
    ASSERT_EQ(ads->rewardCloses.size(), 1u);
    simulate(10);  // the countdown holds under the video
    ads->finishReward(true);
    // Runs a frame between the video's end and the checks, so that work the reward left for the
    // next frame is done.
    frames(1);
    EXPECT_TRUE(logged("======== Reward Ads success: True  |GiveDamageReviveReward True============="));
    EXPECT_TRUE(logged("getReward True"));
    EXPECT_EQ(manager->damageValue, 2);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(shown("damagebars_" + std::to_string(i)));
    EXPECT_EQ(manager->MistakesValue, 3);
    EXPECT_FALSE(shown("MistakesBars_5"));
    EXPECT_FALSE(shown("MistakesBars_4"));
    EXPECT_FALSE(manager->reviveBool);
    EXPECT_FLOAT_EQ(manager->revivetimer, 5);
    EXPECT_FALSE(shown("FailWindow"));
    EXPECT_FALSE(shown("UIPArent"));
    EXPECT_FALSE(shown("ReviveDamage"));
    EXPECT_TRUE(shown("Info"));
    simulate(3.1);
    EXPECT_FALSE(shown("Info"));
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 0u);
}

// A log that refuses the reward's first line stands for anything going wrong inside
// the reward: the error is caught and logged, and the game carries on.
class RefusingSink : public LogSink {
  public:
    void write(LogLevel, std::string_view text) override {
        // Matches only the line of a granted reward. The line reporting the failure reads
        // "GiveDamageReviveReward failed" and passes, otherwise reporting the error would throw
        // again.
        if (text.find("|GiveDamageReviveReward True=") != std::string_view::npos)
            throw std::runtime_error("the log refused the line");
    }
};

TEST_F(EndOfLesson, ErrorInsideTheReviveRewardIsCaughtAndLogged) {
    auto ads = FakeAds::install(runtime);
    load();
    accidents(3);
    ads->closeInters();
    manager->DamageRevive();
    auto sink = std::make_shared<RefusingSink>();
    // Added only now, so that loading and opening the video log as usual. The sink stays until the
    // frame after the reward has run, and is then removed before the checks.
    runtime.log().addSink(sink);
    ads->finishReward(true);
    frames(1);
    runtime.log().removeSink(sink);
    EXPECT_TRUE(logged("======== GiveDamageReviveReward failed: the log refused the line============="));
    EXPECT_TRUE(manager->reviveBool) << "the reward was not given";
}

TEST_F(EndOfLesson, VideoWithoutRewardLeavesTheOfferAsItIs) {
    auto ads = FakeAds::install(runtime);
    load();
    accidents(3);
    ads->closeInters();
    frames(60);
    manager->DamageRevive();
    ads->finishReward(false);
    frames(1);
    EXPECT_TRUE(logged("|GiveDamageReviveReward False"));
    EXPECT_TRUE(logged("getReward False"));
    EXPECT_TRUE(manager->reviveBool);
    EXPECT_TRUE(shown("ReviveDamage"));
    // The damage is still below zero: a video closed early refills nothing, and the offer stays
    // open.
    EXPECT_LT(manager->damageValue, 0);
}

TEST_F(EndOfLesson, SecondAccidentSeriesAfterAReviveOpensAFreshCountdown) {
    auto ads = FakeAds::install(runtime);
    load();
    accidents(3);
    ads->closeInters();
    // Uses up three of the five seconds. If the revive did not reset the timer, the second window
    // would start from about 2 and show "1" instead of "4".
    simulate(3);
    manager->DamageRevive();
    ads->finishReward(true);
    frames(1);
    accidents(2);
    EXPECT_FALSE(manager->reviveBool);
    accidents(1);
    EXPECT_TRUE(manager->reviveBool);
    EXPECT_TRUE(shown("ReviveDamage"));
    // The second window opens with an advert of its own, which holds the countdown until it is
    // closed.
    ads->closeInters();
    frames(1);
    EXPECT_EQ(text("RDtext"), "4");
}

TEST_F(EndOfLesson, MistakesReviveRefillsTheMistakesOnly) {
    auto ads = FakeAds::install(runtime);
    loadLevel(5);
    manager->Accident();
    // Six mistakes take the counter from 5 to -1, as three accidents do for damage. The single
    // accident before them leaves damage at 1, which this revive must not refill.
    for (int i = 0; i < 6; ++i) manager->Mistakes();
    EXPECT_TRUE(logged("ReviveCallerMistakes"));
    EXPECT_TRUE(shown("ReviveMistakes"));
    ads->closeInters();
    manager->MistakesRevive();
    EXPECT_TRUE(logged("======== MistakesRevive============="));
    ads->finishReward(true);
    frames(1);
    EXPECT_TRUE(logged("======== Reward Ads success: True  |GiveMistakesReviveReward True============="));
    EXPECT_EQ(manager->MistakesValue, 5);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(shown("MistakesBars_" + std::to_string(i)));
    EXPECT_EQ(manager->damageValue, 1);
    EXPECT_FALSE(shown("ReviveMistakes"));
    EXPECT_FALSE(shown("FailWindow"));
}

TEST_F(EndOfLesson, RewardArrivingAfterTheSceneWasLeftIsDropped) {
    auto ads = FakeAds::install(runtime);
    load();
    accidents(3);
    ads->closeInters();
    manager->DamageRevive();
    load();  // the lesson restarts before the video ends
    ads->finishReward(true);
    frames(1);
    // The reloaded lesson starts with damage 2, the same value a revive would give, so the log
    // lines are what tell a dropped reward from a granted one.
    EXPECT_TRUE(logged("dropped the damage revive's reward"));
    EXPECT_EQ(manager->damageValue, 2);
    EXPECT_FALSE(logged("|GiveDamageReviveReward True"));
}

// The score goes in through CurrentCash, and the payout's cash comes back in that same field,
// replacing it; gold has its own.
struct PayoutCase {
    std::int32_t score;
    std::int32_t cash;
    std::int32_t gold;
};

class Payout : public EndOfLesson, public ::testing::WithParamInterface<PayoutCase> {};

TEST_P(Payout, ScoreBecomesCashAndGoldAndIsSaved) {
    const PayoutCase& c = GetParam();
    loadLevel(12);
    manager->CurrentCash = c.score;
    manager->CompleteWindow();
    EXPECT_EQ(manager->CurrentCash, c.cash);
    EXPECT_EQ(manager->CurrentGold, c.gold);
    // The loaded lesson starts from saved balances of 35000 cash and 50 gold, and the payout is
    // added to them. A finished lesson is saved as 1 under its own number, here "12".
    EXPECT_EQ(saved("TotalCash"), 35000 + c.cash);
    EXPECT_EQ(saved("TotalGold"), 50 + c.gold);
    EXPECT_EQ(saved("12"), 1);
    EXPECT_EQ(text("CCDollarText"), std::to_string(c.cash));
    EXPECT_EQ(text("CCGoldText"), std::to_string(c.gold));
    for (const char* id : {"CDOllarText", "FDOllarText", "PDOllarText"})
        EXPECT_EQ(text(id), std::to_string(35000 + c.cash)) << id;
    for (const char* id : {"CGoldText", "FGoldText", "PGoldText"})
        EXPECT_EQ(text(id), std::to_string(50 + c.gold)) << id;
    EXPECT_TRUE(shown("Completewindow"));
    EXPECT_TRUE(shown("UIPArent"));
}

// The rows sit on both sides of each step: 500 pays 5000 cash and 5 gold, 501 to 1000 pays 10000
// and 10, and above 1000 the score itself is added to 10000, with 15 gold, so 2400 gives 12400. A
// score of 0 pays nothing.
INSTANTIATE_TEST_SUITE_P(Scores, Payout,
                         ::testing::Values(PayoutCase{0, 0, 0}, PayoutCase{500, 5000, 5},
                                           PayoutCase{501, 10000, 10}, PayoutCase{1000, 10000, 10},
                                           PayoutCase{1001, 11001, 15}, PayoutCase{2400, 12400, 15}),
                         kerbside::testing::caseName);

TEST_F(EndOfLesson, HugeScoreStopsAtTheLargestBalance) {
    load();
    // Adding 10000 gives 2147490000, which is 6353 more than a signed 32-bit number holds. The
    // payout must stop at the maximum instead of wrapping to a negative, and so must the total it
    // is added to.
    manager->CurrentCash = 2147480000;
    manager->CompleteWindow();
    EXPECT_EQ(manager->CurrentCash, 2147483647);
    EXPECT_EQ(saved("TotalCash"), 2147483647);
}

TEST_F(EndOfLesson, CompletionReportsTheScoreAndEveryFourthLessonsAchievement) {
    signIn();
    loadLevel(3);
    manager->CurrentCash = 700;
    manager->CompleteWindow();
    GameServices& services = runtime.service<GameServices>();
    // The reported score is the payout, 10000 for a score of 700, not the score itself.
    EXPECT_EQ(services.scores(LeaderLanecrest::leaderboard_driving_points), std::vector<std::int64_t>{10000});
    EXPECT_TRUE(services.unlocked(LeaderLanecrest::achievement_road_learner));

    loadLevel(4);
    manager->CompleteWindow();
    // Still one achievement: lesson 4 unlocks none. Lessons 3 and 39, each one short of a multiple
    // of four, do.
    EXPECT_EQ(services.achievements().size(), 1u);

    loadLevel(39);
    manager->CompleteWindow();
    EXPECT_TRUE(services.unlocked(LeaderLanecrest::achievement_professional_driver));
}

TEST_F(EndOfLesson, NothingReportedWithoutSignInOrOffAndroid) {
    // Each round meets just one of the two conditions: Android without sign-in, then signed in off
    // Android. Either way the lesson itself is still saved as done.
    for (bool android : {true, false}) {
        runtime.service<Platform>().pretendPlatform(android ? RuntimePlatform::Android
                                                            : RuntimePlatform::LinuxPlayer);
        runtime.service<GameServices>().pretendSignedIn(!android);
        loadLevel(7);
        manager->CurrentCash = 100;
        manager->CompleteWindow();
        EXPECT_TRUE(runtime.service<GameServices>().leaderboards().empty());
        EXPECT_TRUE(runtime.service<GameServices>().achievements().empty());
        EXPECT_EQ(saved("7"), 1);
        // Puts the balance back, so the payout of one round does not carry into the next.
        keys::set(runtime.prefs(), keys::TotalCash, 35000);
    }
    EXPECT_EQ(saved("TotalCash"), 35000);
}

TEST_F(EndOfLesson, CompletionWindowSlowsTheTownAfterThreeSeconds) {
    load();
    manager->CompleteWindow();
    EXPECT_TRUE(logged("======== Inter Ads Close callback: False============="));
    // Just short of three seconds the town still runs at full speed; 0.2 later, at 3.1, it has
    // slowed.
    simulate(2.9);
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1);
    simulate(0.2);
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.01);
    // Holds when the object is hidden or when the lesson is not one that counts mistakes.
    EXPECT_FALSE(shown("MistakesObject") && isMistakeLevel(manager->LevelValue));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown("DamageStatsother_" + std::to_string(i)));
}

TEST_F(EndOfLesson, DoubleCashCreditsThePayoutAgainEachTime) {
    auto ads = FakeAds::install(runtime);
    load();
    manager->CurrentCash = 300;
    manager->CompleteWindow();
    ads->closeInters();
    EXPECT_EQ(saved("TotalCash"), 40000);
    // A score of 300 pays 5000, making 40000. The first video credits 5000 again and the shown
    // payout becomes 10000; the second credits that 10000 and shows 20000. The total ends at
    // 55000.
    for (int expected : {10000, 20000}) {
        manager->GamePlayDoubleCash();
        ads->finishReward(true);
        frames(1);
        EXPECT_EQ(text("CCDollarText"), std::to_string(expected));
    }
    EXPECT_EQ(saved("TotalCash"), 40000 + 5000 + 10000);
    EXPECT_EQ(text("CDOllarText"), "55000");
    EXPECT_TRUE(logged("======== GamePlayDoubleCash============="));
    EXPECT_TRUE(logged("|GiveDoubleCashReward True"));
    EXPECT_TRUE(shown("Info"));
}

TEST_F(EndOfLesson, FreeCashPaysFiveHundredPerVideo) {
    auto ads = FakeAds::install(runtime);
    load();
    manager->GamePlayFreeCash();
    // The first video ends without its reward and must add nothing, so the balance rises by 500
    // once, from 35000 to 35500.
    ads->finishReward(false);
    manager->GamePlayFreeCash();
    ads->finishReward(true);
    frames(1);
    EXPECT_EQ(saved("TotalCash"), 35500);
    EXPECT_EQ(text("PDOllarText"), "35500");
    EXPECT_TRUE(logged("======== GamePlayFreeCash============="));
    EXPECT_TRUE(logged("|GiveFreeCashReward False"));
}

}  // namespace kerbside::testing

// The town's buttons and displays as the player meets them: the pause button opens the
// pause window and its resume button drives on; a revive leaves the notices and the pause
// window where the player can see them; the drive's cash display follows the score and
// the speed panel the car; the completion window shows the payout of the score.

#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_autopilot.h"
#include "level/drive_readout.h"
#include "level/my_game_manager.h"
#include "support/fake_ads.h"
#include "town/town_scene.h"

namespace kerbside::testing {
namespace {

using M = MyGameManager;

class TownBindings : public TownSceneTest {
  protected:
    SceneObject& object(const std::string& path) {
        SceneObject* o = runtime.activeScene()->findPath(path, true);
        if (!o) throw std::runtime_error("the town has no " + path);
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // Presses the button at `path` as the player's tap does; false when it is not there
    // to be pressed (hidden) or one of its bindings failed.
    bool press(const std::string& path) {
        auto* button = object(path).getComponent<Button>();
        return button && object(path).activeInHierarchy() && button->press();
    }
    const std::string& text(const std::string& path) { return object(path).getComponent<Text>()->text; }

    std::shared_ptr<FakeAds> ads = FakeAds::install(runtime);
};

TEST_F(TownBindings, ThePauseButtonOpensThePauseWindowAndResumeDrivesOn) {
    load(kBuilds[0], 3);
    simulate(1);
    ASSERT_FALSE(shown("PauseWindow"));
    ASSERT_TRUE(press("PauseButton"));
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 0.01);
    EXPECT_TRUE(shown("PauseWindow"));
    EXPECT_TRUE(shown("PauseWindow/Resume"));
    EXPECT_FALSE(shown("Displays/ScorePanel")) << "the drive's displays step aside";
    ads->closeInters();

    ASSERT_TRUE(press("PauseWindow/Resume"));
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1);
    EXPECT_FALSE(shown("PauseWindow"));
    EXPECT_TRUE(shown("Displays/ScorePanel"));
    EXPECT_TRUE(shown("PauseButton")) << "the lesson can be paused again";
}

TEST_F(TownBindings, AfterADamageReviveTheNoticeAndThePauseWindowShow) {
    M& m = load(kBuilds[1], 2);
    simulate(1);
    for (int i = 0; i < 3; ++i) m.Accident();
    ASSERT_TRUE(shown("FailWindow/ReviveDamage"));
    ads->closeInters();
    ASSERT_TRUE(press("ReviveDamage/Revive"));
    ads->finishReward(true);
    frames(1);
    EXPECT_FALSE(shown("FailWindow"));
    EXPECT_TRUE(shown("Info")) << "the reward notice shows over the drive";
    simulate(3.1);
    EXPECT_FALSE(shown("Info")) << "and goes after 3 s";

    ASSERT_TRUE(press("PauseButton"));
    EXPECT_TRUE(shown("PauseWindow")) << "the revive hid the windows' layer, not the pause window";
    ads->closeInters();
    ASSERT_TRUE(press("PauseWindow/Resume"));
    EXPECT_DOUBLE_EQ(runtime.time().timeScale(), 1);
}

TEST_F(TownBindings, TheNoticesOkButtonsPutThemAway) {
    M& m = load(kBuilds[1], 2);
    m.GiveFreeCashReward();
    ASSERT_TRUE(shown("Info"));
    ASSERT_TRUE(press("Info/Ok"));
    EXPECT_FALSE(shown("Info"));
    m.checkInternetFunc();
    ASSERT_TRUE(shown("CheckInternet"));
    ASSERT_TRUE(press("CheckInternet/Ok"));
    EXPECT_FALSE(shown("CheckInternet"));
}

// The readout writes after every update of the frame, so each verdict shows in the frame
// it was given.
TEST_F(TownBindings, TheCashDisplayFollowsTheScoreAndTheCompletionWindowPaysItOut) {
    M& m = load(kBuilds[0], 1);
    simulate(1);
    EXPECT_EQ(text("ScorePanel/CashValue"), "0");
    ASSERT_TRUE(press("Dashboard/EngineButton"));
    ASSERT_TRUE(press("Dashboard/SeatBeltButton"));
    frames(1);
    EXPECT_EQ(text("ScorePanel/CashValue"), "250");
    struct Verdict {
        void (M::*give)();
        const char* cash;
    };
    const Verdict verdicts[] = {
        {&M::StopFunctionStay, "350"},  {&M::EnterFromHere, "450"}, {&M::RedLightFunc, "430"},
        {&M::OverSpeedFunction, "390"}, {&M::Accident, "140"},      {&M::RTFUnnc, "240"},
        {&M::YieldFunctionStay, "340"}, {&M::UTFFunc, "440"},       {&M::DonotEnter, "420"},
        {&M::RSFFunct, "520"},          {&M::NRTFUnnc, "500"},      {&M::GreenLightFunc, "600"},
        {&M::UTNFFunc, "580"},          {&M::RSNFFunct, "560"}};
    for (const Verdict& v : verdicts) {
        (m.*v.give)();
        frames(1);
        EXPECT_EQ(text("ScorePanel/CashValue"), v.cash) << "after cash " << m.CurrentCash;
    }
    // 560 is between 501 and 1000: 10000 and 10 gold on top of the 35000 saved.
    m.CompleteWindow();
    EXPECT_EQ(text("Completewindow/CashPayout"), "10000");
    EXPECT_EQ(text("Completewindow/GoldPayout"), "10");
    EXPECT_EQ(text("Completewindow/CashTotal"), "45000");
}

TEST_F(TownBindings, TheSpeedPanelShowsTheCarsSpeed) {
    M& m = load(kBuilds[0], 0);
    simulate(1);
    EXPECT_EQ(text("SpeedPanel/SpeedValue"), "0");
    m.EngineStartFunction();
    auto& pilot = m.PlayerCar->addComponent<VehicleAutopilot>();
    const Vec3 at = m.PlayerCar->transform().position();
    pilot.setTarget(Vec3{at.x, at.y, at.z + 200}, 30);
    simulate(4);
    EXPECT_GT(m.CurrentSpeed, 10);
    EXPECT_EQ(text("SpeedPanel/SpeedValue"), std::to_string(DriveReadout::shownSpeed(m.CurrentSpeed)));
}

TEST(DriveReadoutSpeed, ReadsWholeKilometresPerHourEitherWay) {
    struct Case {
        float kmh;
        std::int32_t shown;
    };
    const Case cases[] = {{0, 0},       {0.4f, 0},   {0.5f, 1}, {42.6f, 43},
                          {-12.2f, 12}, {5000, 999}, {NAN, 0},  {INFINITY, 0}};
    for (const Case& c : cases) EXPECT_EQ(DriveReadout::shownSpeed(c.kmh), c.shown) << c.kmh;
}

}  // namespace
}  // namespace kerbside::testing

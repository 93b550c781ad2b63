// The controller's frame step on a running lesson: the speed copy and the revive
// countdown, in scaled time.

#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/level_scene.h"

namespace kerbside::testing {
namespace {

using FrameStep = LevelTest;

// Each case sets controller fields directly, lets the runtime run frames or seconds, and reads
// back fields, the two countdown texts and the log. The scene is loaded first, since the
// controller comes from it.
TEST_F(FrameStep, CountdownShowsWholeSecondsAndFailsOnce) {
    MyGameManager& m = load();
    m.reviveBool = true;
    frames(1);
    EXPECT_EQ(object("RDtext").getComponent<Text>()->text, "4");
    EXPECT_EQ(object("RMtext").getComponent<Text>()->text, "4");
    // The countdown starts at 5, so 4.9 seconds plus the first frame stay just above zero, and
    // another 0.2 pass it.
    simulate(4.9);
    EXPECT_FALSE(logged("LevelFailedFunc"));
    EXPECT_TRUE(m.reviveBool);
    simulate(0.2);
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 1u);
    EXPECT_FALSE(m.reviveBool);
    EXPECT_EQ(object("RDtext").getComponent<Text>()->text, "0");
    simulate(1);
    EXPECT_EQ(runtime.log().count("LevelFailedFunc"), 1u);
}

TEST_F(FrameStep, CountdownRunsAHundredTimesSlowerBehindAWindow) {
    MyGameManager& m = load();
    m.reviveBool = true;
    runtime.setTimeScale(0.01);
    // Ten seconds at scale 0.01 are 0.1 of scaled time: 5 becomes 4.9.
    simulate(10);
    EXPECT_TRUE(m.reviveBool);
    EXPECT_NEAR(m.revivetimer, 4.9f, 1e-3);
}

TEST_F(FrameStep, SpeedIsTheCarsOwn) {
    MyGameManager& m = load();
    m.EngineStartFunction();
    m.PlayerCarScript->SetThrottle(1);
    simulate(2);
    EXPECT_GT(m.CurrentSpeed, 5);
    EXPECT_FLOAT_EQ(m.CurrentSpeed, m.PlayerCarScript->speed());
}

}  // namespace
}  // namespace kerbside::testing

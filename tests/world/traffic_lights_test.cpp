// The junction's 24-second cycle: which lamp of each approach is lit in each window,
// the wrap at 24 s, the time scale and a junction switched off for a while.

#include <string>
#include <vector>

#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// Builds a junction with four lamps of each colour on a headless runtime, moves it on by frames of
// known length, and compares its timer and lit lamps with the expected cycle. The junction is made
// by a helper that returns the component by reference, so a test can change its lamp lists,
// activity or time scale between runs of frames. The lamps' active flags are condensed into a
// four-letter string, one letter per approach, which makes a whole junction comparable in one
// assertion.
class TrafficLightsTest : public HeadlessTest {
  protected:
    TrafficLightsTest() { registerWorldTypes(runtime.types()); }

    TrafficLightSystem& junction(const std::string& name = "Junction") {
        SceneObject& j = scene.createObject(name);
        auto& lights = j.addComponent<TrafficLightSystem>();
        // The index in each list is the approach: RLights[a], YLights[a] and GLights[a] belong
        // together, and lamps() reads them that way.
        for (auto* lamps : {&lights.RLights, &lights.YLights, &lights.GLights}) {
            for (int approach = 0; approach < 4; ++approach)
                lamps->push_back(scene.createObject("Lamp", &j).handle());
        }
        return lights;
    }

    // One letter per approach: the lit lamp (G, Y, R), '-' for none, '*' for several.
    static std::string lamps(const TrafficLightSystem& lights) {
        std::string shown;
        for (std::size_t a = 0; a < 4; ++a) {
            std::string lit;
            if (lights.GLights[a]->activeSelf()) lit += 'G';
            if (lights.YLights[a]->activeSelf()) lit += 'Y';
            if (lights.RLights[a]->activeSelf()) lit += 'R';
            // A colour letter appears only when exactly one lamp is lit, so matching "GRRR" also
            // proves that no approach is dark or shows two colours.
            shown += lit.empty() ? '-' : lit.size() > 1 ? '*' : lit[0];
        }
        return shown;
    }

    // Frames of a quarter second, which add up exactly in a float.
    void quarters(int n) { runtime.runFrames(n, 0.25); }
};

struct WindowCase {
    float at;  // seconds, a multiple of 0.25
    const char* lamps;
};

class CycleWindows : public TrafficLightsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CycleWindows, OneApproachAtATimeIsNotRed) {
    TrafficLightSystem& lights = junction();
    // 3.75 s becomes 15 frames; multiples of 0.25 give whole numbers here, so the cast drops
    // nothing.
    quarters(static_cast<int>(GetParam().at * 4));
    ASSERT_FLOAT_EQ(lights.timer(), GetParam().at);
    EXPECT_EQ(lamps(lights), GetParam().lamps);
}

// A window includes its first instant: at 4.0 approach 0 is already yellow. Approach 1 is yellow
// from 5, green from 6 and yellow again from 10, and each later approach follows 6 s behind.
// Approach 0 gets its leading yellow at 23, at the end of the cycle. The name generator multiplies
// by 100 because a test name may not contain a dot.
INSTANTIATE_TEST_SUITE_P(
    Cycle, CycleWindows,
    ::testing::Values(WindowCase{0.25f, "GRRR"}, WindowCase{3.75f, "GRRR"}, WindowCase{4.0f, "YRRR"},
                      WindowCase{4.75f, "YRRR"}, WindowCase{5.0f, "RYRR"}, WindowCase{6.0f, "RGRR"},
                      WindowCase{9.75f, "RGRR"}, WindowCase{10.0f, "RYRR"}, WindowCase{11.0f, "RRYR"},
                      WindowCase{12.0f, "RRGR"}, WindowCase{16.0f, "RRYR"}, WindowCase{17.0f, "RRRY"},
                      WindowCase{18.0f, "RRRG"}, WindowCase{22.0f, "RRRY"}, WindowCase{23.0f, "YRRR"},
                      WindowCase{23.75f, "YRRR"}),
    [](const auto& testCase) { return "at_" + std::to_string(static_cast<int>(testCase.param.at * 100)); });

TEST_F(TrafficLightsTest, At24ItRestartsAtZeroAndSwitchesNothingThatFrame) {
    TrafficLightSystem& lights = junction();
    // 96 quarters are exactly 24 s. The last lamps switched were those of 23.75, which is why
    // yellow is still showing at timer 0.
    quarters(96);
    EXPECT_EQ(lights.timer(), 0);
    EXPECT_EQ(lamps(lights), "YRRR") << "approach 0 stays yellow one more frame";
    quarters(1);
    EXPECT_EQ(lamps(lights), "GRRR");
}

TEST_F(TrafficLightsTest, TheOvershootPast24IsDropped) {
    TrafficLightSystem& lights = junction();
    quarters(95);
    // 23.75 + 0.15 puts the timer just short of the wrap; 0.15 has no exact float, hence the
    // tolerance.
    runtime.frame(0.15);
    ASSERT_NEAR(lights.timer(), 23.9, 1e-4);
    lights.GLights[0]->setActive(true);  // a lamp out of step shows what the frame touches
    runtime.setTimeScale(2);
    runtime.frame(0.2);  // 0.4 s of game time: 24.3
    EXPECT_EQ(lights.timer(), 0);
    // Approach 0 has its own yellow plus the green forced on above. Any switching in the wrapping
    // frame would have left a single letter.
    EXPECT_EQ(lamps(lights), "*RRR") << "nothing was switched";
    runtime.frame(0.1);
    EXPECT_FLOAT_EQ(lights.timer(), 0.2f) << "the next frame's own time, not 0.3 more";
    EXPECT_EQ(lamps(lights), "GRRR");
}

TEST_F(TrafficLightsTest, AtThePauseWindowsTimeScaleTheCycleRunsAHundredTimesSlower) {
    TrafficLightSystem& lights = junction();
    runtime.setTimeScale(0.01);
    // 60 frames of 0.25 s at scale 0.01 give 0.15 s of game time.
    runtime.runFrames(60, 0.25);  // 15 s of real time
    EXPECT_NEAR(lights.timer(), 0.15, 1e-5);
}

TEST_F(TrafficLightsTest, AJunctionSwitchedOffHoldsItsPlaceAndRunsBehind) {
    TrafficLightSystem& stays = junction("Stays");
    TrafficLightSystem& paused = junction("Paused");
    quarters(8);
    paused.gameObject().setActive(false);
    quarters(20);  // 5 s
    paused.gameObject().setActive(true);
    quarters(8);
    // The first junction ran 8 + 20 + 8 = 36 quarters, or 9 s; the other missed the middle 20 and
    // stands at 4 s. The lamps differ accordingly: approach 0 just turned yellow against approach
    // 1 on green.
    EXPECT_FLOAT_EQ(stays.timer(), 9);
    EXPECT_FLOAT_EQ(paused.timer(), 4);
    EXPECT_EQ(lamps(paused), "YRRR");
    EXPECT_EQ(lamps(stays), "RGRR");
}

TEST_F(TrafficLightsTest, TooFewLampsAreLoggedOnceAndTheRestIsLeftAlone) {
    TrafficLightSystem& lights = junction();
    lights.RLights.pop_back();
    quarters(8);
    EXPECT_FLOAT_EQ(lights.timer(), 2);
    EXPECT_EQ(runtime.log().count("need 4 lamps each"), 1u);
    // At 2 s a complete junction would have only approach 0 on green, so a lit green on approach 1
    // shows that the lamps were left as created while the timer ran on.
    EXPECT_TRUE(lights.GLights[1]->activeSelf()) << "no lamp was switched";
}

TEST_F(TrafficLightsTest, ADestroyedLampLeavesTheOthersWorking) {
    TrafficLightSystem& lights = junction();
    runtime.destroy(*lights.GLights[0]);
    // 6.25 s lies in approach 1's green window. The checks name surviving lamps one by one, since
    // lamps() would dereference the destroyed one.
    quarters(25);  // 6.25 s
    EXPECT_TRUE(lights.GLights[1]->activeSelf());
    EXPECT_FALSE(lights.RLights[1]->activeSelf());
    EXPECT_TRUE(lights.RLights[0]->activeSelf());
}

}  // namespace
}  // namespace kerbside::testing

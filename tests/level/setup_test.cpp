// The wake-up and set-up of the driving scene, run through the scene loader on the
// compact 40-level scene.

#include "engine/core/math.h"
#include "engine/platform/platform_service.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_mobile_controls.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "level/level_scene.h"
#include "state/saved_keys.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// The true samples are 5, 11, 17, 23 and 29, six apart, and then 34, 35 and 39. Level 34 pins
// where the unbroken run at the end begins, because 34 % 6 is 4 and the six-level step alone would
// not include it.
TEST(MistakeLevel, FollowsTheLessonPlan) {
    for (int level : {5, 11, 17, 23, 29, 34, 35, 39}) EXPECT_TRUE(isMistakeLevel(level)) << level;
    // 33 is the last level before the closing run. The negatives matter because a damaged save can
    // hold them, and the smallest int is written as a subtraction because 2147483648 does not fit
    // an int literal.
    for (int level : {0, 4, 6, 30, 33, -1, -3, -2147483647 - 1}) EXPECT_FALSE(isMistakeLevel(level)) << level;
}

using LevelSetUp = LevelTest;

TEST_F(LevelSetUp, ChosenLevelCarAndSpawnPoint) {
    MyGameManager& m = loadLevel(7);
    EXPECT_EQ(m.LevelValue, 7);
    // Nothing here writes WhichCar, so 18 is the car the test level starts with; other tests set
    // the key before loading.
    EXPECT_EQ(m.carValue, 18);
    EXPECT_TRUE(shown("Levels_7"));
    EXPECT_FALSE(shown("Levels_6"));
    ASSERT_TRUE(m.PlayerCar);
    EXPECT_EQ(m.PlayerCar->name(), "cars_18(Clone)");
    EXPECT_TRUE(m.PlayerCarScript);
    EXPECT_EQ(m.FrontWheel->gameObject().name(), "FrontRight");
    const Vec3 at = m.PlayerCar->transform().position();
    // Spawn points are expected 12 units apart along x, so level 7 gives 84. Taking a neighbour's
    // point by mistake would give 72 or 96.
    EXPECT_FLOAT_EQ(at.x, 7 * 12.0f);
    EXPECT_NEAR(m.PlayerCar->transform().eulerAngles().y, 63.0f, 1e-3);
    EXPECT_TRUE(m.CarCamObj->target == m.PlayerCarScript);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::NextLevelShit), 0);
    // The dashboard starts afresh.
    EXPECT_FALSE(m.engineOn);
    EXPECT_TRUE(m.seatbeltonFirstTime);
    EXPECT_TRUE(m.DoubleLineVarBool);
}

// The three bars stand for three accidents. Accident hides damagebars_2 first and damagebars_0
// last, so all of them have to be lit when the level starts.
TEST_F(LevelSetUp, DamageBarsUpToTheAllowance) {
    load();
    EXPECT_TRUE(shown("damagebars_0"));
    EXPECT_TRUE(shown("damagebars_1"));
    EXPECT_TRUE(shown("damagebars_2"));
}

// One device memory size with the far clip distance and the skybox name that set-up should choose
// for it.
struct MemoryCase {
    int megabytes;
    float farClip;
    const char* sky;
};

class DrawDistance : public LevelTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(DrawDistance, ByDeviceMemory) {
    // The memory size has to be in place before load, because the clip distance and the sky are
    // chosen during set-up.
    runtime.service<Platform>().pretendMemoryMB(GetParam().megabytes);
    MyGameManager& m = load();
    EXPECT_FLOAT_EQ(m.CarCamObj->camera()->farClipPlane(), GetParam().farClip);
    // The manager keeps its own copy of the distance, and it must agree with what the camera was
    // given.
    EXPECT_FLOAT_EQ(m.TempCamFarValue, GetParam().farClip);
    ASSERT_TRUE(runtime.service<RenderSettings>().skybox());
    EXPECT_EQ(runtime.service<RenderSettings>().skybox()->name(), GetParam().sky);
}

// Each threshold is tested on both sides, and both belong to the lower band: 2500 still gets 100
// and 2501 gets 120, 4000 still gets 120 and 4001 gets 150. Only the lowest band changes the sky.
INSTANTIATE_TEST_SUITE_P(Thresholds, DrawDistance,
                         ::testing::Values(MemoryCase{2500, 100, "Building"},
                                           MemoryCase{2501, 120, "Default"}, MemoryCase{4000, 120, "Default"},
                                           MemoryCase{4001, 150, "Default"}),
                         kerbside::testing::caseName);

TEST_F(LevelSetUp, BlackCoverLiftsAfterTwoSeconds) {
    load();
    EXPECT_TRUE(shown("Black"));
    // Simulated time adds up over the calls: the cover is still there at 1.9 s and gone at 2.1 s,
    // which brackets the two seconds.
    simulate(1.9);
    EXPECT_TRUE(shown("Black"));
    simulate(0.2);
    EXPECT_FALSE(shown("Black"));
}

// Level 11 counts mistakes and level 12 does not. Loading both in one test also shows that the
// second set-up does not inherit the panel or the flag from the first.
TEST_F(LevelSetUp, MistakesPanelOnlyOnCountingLevels) {
    EXPECT_TRUE(loadLevel(11).MistakesBool);
    EXPECT_TRUE(shown("MistakesObject"));
    EXPECT_FALSE(loadLevel(12).MistakesBool);
    EXPECT_FALSE(shown("MistakesObject"));
}

TEST_F(LevelSetUp, MistakeCountSwitchedOnByTheSceneCountsNowhere) {
    // The level key is written by hand because this test loads its own edited scene instead of
    // going through loadLevel.
    keys::set(runtime.prefs(), keys::WhichLevel, 11);
    nlohmann::json scene = levelSceneJson(runtime.types());
    // This relies on the manager being the last object of the scene and its first component. Level
    // 11 would normally count, so the flag alone is what turns counting off here.
    scene["objects"].back()["components"][0]["fields"]["MistakeCount"] = true;
    MyGameManager& m = loadLevelScene(runtime, scene);
    EXPECT_FALSE(m.MistakesBool);
    EXPECT_FALSE(runtime.scenes().active()->findById("MistakesObject")->activeSelf());
}

TEST_F(LevelSetUp, TrafficAndPedestrianFlagsByGroup) {
    LevelSceneOptions options;
    options.trafficOn.assign(40, 0);
    options.pedestrianOn.assign(40, 0);
    // The index is the level and the value is the group to show, so level 3 gets traffic group 5
    // and pedestrian group 2.
    options.trafficOn[3] = 5;
    options.pedestrianOn[3] = 2;
    options.trafficOn[4] = 8;
    options.pedestrianOn[4] = 3;

    MyGameManager& five = loadLevel(3, options);
    EXPECT_TRUE(shown("Traffics_5"));
    EXPECT_TRUE(shown("Pedestrians_2"));
    // Groups 5 and 2 are shown but arm none of the twelve flags, not even p5b or p2. Groups 8 and
    // 3 below do arm theirs.
    for (bool flag : {five.p1b, five.p2b, five.p3b, five.p4b, five.p5b, five.p6b, five.p7b, five.p8b,
                      five.p9b, five.p1, five.p2, five.p3})
        EXPECT_FALSE(flag);

    MyGameManager& eight = loadLevel(4, options);
    EXPECT_TRUE(eight.p8b);
    EXPECT_TRUE(eight.p3);
    EXPECT_FALSE(eight.p9b);
}

// By default a level shows traffic group level % 10, so levels 9, 19, 29 and 39 show group 9, and
// even those must leave p9b off.
TEST_F(LevelSetUp, NoLevelArmsTheNinthHandler) {
    for (int level = 0; level < 40; ++level) {
        MyGameManager& m = loadLevel(level);
        EXPECT_FALSE(m.p9b) << level;
        EXPECT_TRUE(shown("Traffics_" + std::to_string(level % 10))) << level;
    }
}

// Sign groups are cumulative: level 0 shows group 0 alone, and level 39 shows all forty.
TEST_F(LevelSetUp, SignGroupsUpToTheLevel) {
    loadLevel(0);
    EXPECT_TRUE(shown("TrafficSigns_0"));
    EXPECT_FALSE(shown("TrafficSigns_1"));
    loadLevel(39);
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(shown("TrafficSigns_" + std::to_string(i))) << i;
}

TEST_F(LevelSetUp, TotalsInEveryWindow) {
    load();
    for (const char* id : {"CDOllarText", "FDOllarText", "PDOllarText"})
        EXPECT_EQ(object(id).getComponent<Text>()->text, "35000") << id;
    for (const char* id : {"CGoldText", "FGoldText", "PGoldText"})
        EXPECT_EQ(object(id).getComponent<Text>()->text, "50") << id;
}

TEST_F(LevelSetUp, CarEighteenStartsWithTheNearArrow) {
    MyGameManager& m = load();
    EXPECT_EQ(m.CamViewValue, 2);
    // The reference stays bound to the live transform, so each check below reads what the latest
    // ArrowHandler call left there.
    const Transform& arrow = object("DirectionArrow").transform();
    EXPECT_EQ(arrow.localPosition(), Vec3(0, 0.2f, 2.7f));
    EXPECT_EQ(arrow.localScale(), Vec3(0.4f));
    // Each call steps the view on by one and wraps after 3, so starting from 2 it goes to 3 and
    // then to 1.
    m.ArrowHandler();
    EXPECT_EQ(m.CamViewValue, 3);
    EXPECT_EQ(arrow.localPosition(), Vec3(0, 1.56f, 4.7f));
    EXPECT_EQ(arrow.localScale(), Vec3(1.2f));
    m.ArrowHandler();
    EXPECT_EQ(m.CamViewValue, 1);
}

TEST_F(LevelSetUp, OtherCarsLeaveTheArrowAlone) {
    keys::set(runtime.prefs(), keys::WhichCar, 3);
    MyGameManager& m = load();
    EXPECT_EQ(m.CamViewValue, 1);
    EXPECT_EQ(m.PlayerCar->name(), "cars_3(Clone)");
}

TEST_F(LevelSetUp, FreeDrivingOnLevelFive) {
    keys::set(runtime.prefs(), keys::FreeModeValue, 1);
    LevelSceneOptions options;
    // Types are named as text here and looked up in the type registry below, so the test needs no
    // C++ class for the component.
    options.carComponents = {"DrivingRules"};
    MyGameManager& m = loadLevel(5, options);
    // A frame runs before the look-up so that a removal taking effect only at the end of a frame
    // has happened.
    frames(1);
    EXPECT_EQ(m.PlayerCar->getComponent(*runtime.types().find("DrivingRules")), nullptr);
    EXPECT_FALSE(shown("DirectionArrow"));
    EXPECT_FALSE(shown("Levels_5"));
    // Level 5 counts mistakes in a normal run, so a hidden panel here is the effect of free
    // driving.
    EXPECT_FALSE(shown("MistakesObject"));
    EXPECT_TRUE(shown("Traffics_5"));
    EXPECT_TRUE(shown("Pedestrians_1"));
    EXPECT_TRUE(shown("TrafficSigns_5"));
}

// The counterpart of the free-driving test: same level, same component and same single frame, with
// only the free mode key left out.
TEST_F(LevelSetUp, NormalLevelKeepsTheRuleDetector) {
    LevelSceneOptions options;
    options.carComponents = {"DrivingRules"};
    MyGameManager& m = loadLevel(5, options);
    frames(1);
    EXPECT_NE(m.PlayerCar->getComponent(*runtime.types().find("DrivingRules")), nullptr);
}

TEST_F(LevelSetUp, MultiplayerOverlayWithoutTheLesson) {
    keys::set(runtime.prefs(), keys::Multi, 1);
    // Level 11 is chosen because it would count mistakes if played alone.
    MyGameManager& m = loadLevel(11);
    EXPECT_TRUE(m.ismultiplayer);
    EXPECT_TRUE(shown("MulCanvas"));
    EXPECT_TRUE(shown("lobbybutton"));
    EXPECT_FALSE(shown("Levels_11"));
    EXPECT_FALSE(shown("DirectionArrow"));
    EXPECT_FALSE(shown("TrafficSigns_0"));
    EXPECT_FALSE(shown("Traffics_1"));
    EXPECT_FALSE(m.MistakesBool);
    EXPECT_TRUE(shown("MistakesObject"));  // as the scene has it
    EXPECT_FALSE(m.CarCamObj->target);
    EXPECT_NEAR(m.PlayerCar->transform().eulerAngles().y, 0.0f, 1e-3);
}

// A damaged save naming a level or car the scene does not have: set-up logs what it
// skipped and the scene runs on.
TEST_F(LevelSetUp, LevelOutsideTheSceneIsSkipped) {
    // One value lies above the valid range 0 to 39 and one below it, so both bounds are exercised.
    for (int level : {57, -3}) {
        // Messages captured during the previous pass must not satisfy this pass's checks.
        runtime.log().clearCapture();
        MyGameManager& m = loadLevel(level);
        EXPECT_TRUE(logged("Levels[" + std::to_string(level) + "] is outside the 40 entries")) << level;
        EXPECT_TRUE(logged("whichTrafficOn[" + std::to_string(level) + "] is outside")) << level;
        EXPECT_FALSE(m.PlayerCar);
        EXPECT_EQ(m.MistakesBool, level == 57);  // every level from 34 up counts
        // These calls carry no expectations. What is tested is that frames and button handlers get
        // through without a player car.
        frames(3);
        m.seatbeltFucntion();
        m.Accident();
        m.Pause();
        m.Resume();
        m.Next();
    }
}

TEST_F(LevelSetUp, CarOutsideTheTemplatesIsSkipped) {
    // Templates are numbered 0 to 18, so 19 is the first index past the end.
    keys::set(runtime.prefs(), keys::WhichCar, 19);
    MyGameManager& m = load();
    EXPECT_TRUE(logged("cars[19] is outside the 19 entries"));
    EXPECT_FALSE(m.PlayerCar);
    frames(2);
}

}  // namespace
}  // namespace kerbside::testing

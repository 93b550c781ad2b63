// The road-rule detector on the car: what each zone, collision and speed does to the
// controller, with the car's speed set exactly and the zone events delivered directly.

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/ui/image.h"
#include "engine/vehicle/vehicle_controller.h"
#include "rules/rules_scene.h"
#include "support/case_names.h"

namespace kerbside::testing {

namespace {

class ZoneRules : public RulesTest {
  protected:
    void SetUp() override { load(); }
    // The override stays in force after the call, and later zone events see it too. Frames are run
    // because the speed limit and the four-corner parking are checked per frame.
    void drive(float kmh, int frameCount = 1) {
        rules().speedOverride = kmh;
        frames(frameCount);
    }
    // Fills in just the two object handles and runs no physics. The obstacle stays in the scene,
    // so one Collision can be delivered repeatedly.
    Collision hitBy(const std::string& tag) {
        SceneObject& other = runtime.scenes().active()->createObject("Obstacle");
        other.setTag(tag);
        Collision c;
        c.object = other.handle();
        c.bodyObject = other.handle();
        return c;
    }
};

}  // namespace

// The verdict count is cumulative over the steps, not per step.
struct SpeedStep {
    float kmh;
    int verdictsSoFar;
};

// With a limit of 50 the verdict comes at 61, not at 60.9. Slowing to 55 does not rearm it, so the
// next 61 is free; reaching 50 does, and the last 61 brings the cash to 920, which is (1000 - 920)
// / 40 = 2 verdicts.
TEST_F(ZoneRules, SpeedLimitFiresOncePerExcursionAndRearmsOnlyAtTheLimit) {
    manager->CurrentCash = 1000;  // each verdict costs 40
    enter(zone("Limit", "50"));
    EXPECT_EQ(rules().targetSpeed, 50);
    const SpeedStep steps[] = {{60.9f, 0}, {61, 1}, {80, 1}, {55, 1}, {61, 1}, {50, 1}, {61, 2}};
    for (const SpeedStep& step : steps) {
        drive(step.kmh);
        EXPECT_EQ((1000 - manager->CurrentCash) / 40, step.verdictsSoFar) << "at " << step.kmh << " km/h";
    }
}

// The step between 1010 and 1011 matches a starting limit of 1000 with the same margin of 11.
TEST_F(ZoneRules, NoLimitBeforeTheFirstSpeedZone) {
    manager->CurrentCash = 1000;
    drive(1010);
    EXPECT_EQ(manager->CurrentCash, 1000);
    EXPECT_FALSE(shown("OverSpeeding"));
    drive(1011);
    EXPECT_EQ(manager->CurrentCash, 960);
    EXPECT_TRUE(shown("OverSpeeding"));
}

// At 45 the car is within the limit of 60 but more than 11 over 30, so the verdict comes without
// any change of speed. Each drive(45) after a zone runs the frame that applies the new limit.
TEST_F(ZoneRules, LowerLimitJudgesTheSpeedAlreadyDriven) {
    manager->CurrentCash = 1000;
    drive(45);
    enter(zone("Sixty", "60"));
    drive(45);
    EXPECT_EQ(manager->CurrentCash, 1000);
    enter(zone("Thirty", "30"));
    drive(45);
    EXPECT_EQ(manager->CurrentCash, 960);
    EXPECT_TRUE(shown("OverSpeeding"));
}

// Standing still earns 100 once, however often the car stops during the visit. Leaving clears
// StopSignBool, and the next visit costs 20 on exit because even 1 km/h is not a stop.
TEST_F(ZoneRules, StopZoneJudgedOncePerVisit) {
    Collider& stop = zone("StopLine", "Stop");
    // Stands still, rolls on, stands still again, drives off: one correct verdict.
    for (float kmh : {0.0f, 5.0f, 0.0f}) {
        rules().speedOverride = kmh;
        stay(stop);
    }
    leave(stop);
    EXPECT_EQ(manager->CurrentCash, 100);
    EXPECT_FALSE(manager->StopSignBool);
    EXPECT_FALSE(shown("StopVarFine"));
    // The next visit rolls through at 1 km/h: no correct verdict, the fine on the way out.
    rules().speedOverride = 1;
    stay(stop);
    leave(stop);
    EXPECT_EQ(manager->CurrentCash, 80);
    EXPECT_TRUE(shown("StopVarFine"));
}

struct YieldCase {
    float kmh;
    int cash;
};

class YieldZone : public ZoneRules, public ::testing::WithParamInterface<YieldCase> {};

// At 20 km/h the visit adds 100 (200 to 300); at 21 it takes 20 (200 to 180). YieldOneTime ends
// true in both cases.
TEST_P(YieldZone, TwentyIsYielding) {
    manager->CurrentCash = 200;
    Collider& yield = zone("GiveWay", "Yield");
    rules().speedOverride = GetParam().kmh;
    stay(yield);
    leave(yield);
    EXPECT_EQ(manager->CurrentCash, GetParam().cash);
    EXPECT_TRUE(rules().YieldOneTime);
}

INSTANTIATE_TEST_SUITE_P(Speeds, YieldZone, ::testing::Values(YieldCase{20, 300}, YieldCase{21, 180}),
                         kerbside::testing::caseName);

// parkingStatus counts the corners currently inside, so leaving one takes it from 3 to 2.
// Completion needs all four corners and a speed of 0 together; 3 km/h is not enough. The saved
// total is compared after five more parked frames to show that the payout is not repeated.
TEST_F(ZoneRules, AngleParkingCompletesWithAllFourCornersOnly) {
    std::vector<Collider*> corners;
    for (const char* tag : {"1", "2", "3", "4"}) corners.push_back(&zone(std::string("Corner") + tag, tag));
    drive(0);
    for (int i = 0; i < 3; ++i) enter(*corners[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(shown("ParkingSignBack"));
    drive(0, 3);
    EXPECT_FALSE(shown("Completewindow"));
    leave(*corners[2]);
    EXPECT_FLOAT_EQ(rules().parkingStatus, 2);
    enter(*corners[2]);
    enter(*corners[3]);
    drive(3);  // still rolling: not parked yet
    EXPECT_FALSE(shown("Completewindow"));
    drive(0, 5);
    EXPECT_TRUE(shown("Completewindow"));
    EXPECT_FALSE(rules().MissionCompleteBool);
    EXPECT_EQ(runtime.prefs().getInt("0"), 1);
    const std::int32_t totals = runtime.prefs().getInt("TotalCash");
    drive(0, 5);  // completed once only
    EXPECT_EQ(runtime.prefs().getInt("TotalCash"), totals);
}

// The bay at (10, 0, 20) plus the local offset (1, 0, 2) gives world (11, 0, 22), which must
// survive losing the parent. OneTime turns false once the plane is detached.
TEST_F(ZoneRules, FirstCornerDetachesTheBaysPlaneKeepingItsPlace) {
    Scene& scene = *runtime.scenes().active();
    SceneObject& bay = scene.createObject("AngleParking");
    bay.transform().setPosition({10, 0, 20});
    SceneObject& plane = scene.createObject("Plane", &bay);
    plane.transform().setLocalPosition({1, 0, 2});
    enter(zone("Corner1", "1"));
    EXPECT_EQ(plane.parent(), nullptr);
    EXPECT_FLOAT_EQ(plane.transform().position().x, 11);
    EXPECT_FLOAT_EQ(plane.transform().position().z, 22);
    EXPECT_FALSE(rules().OneTime);
}

// With no bay in the scene OneTime stays true, while the corner still counts towards parking.
TEST_F(ZoneRules, MissingBayPlaneStillCountsTheCorner) {
    enter(zone("Corner1", "1"));
    EXPECT_FLOAT_EQ(rules().parkingStatus, 1);
    EXPECT_TRUE(rules().OneTime);
}

// The refusals come first because a shown completion window would hide them: the name
// "AngleParking" is excluded despite its tag, and 1 km/h is not standing still.
TEST_F(ZoneRules, ParkingZoneCompletesButTheAngleBayDoesNot) {
    drive(0);
    stay(zone("AngleParking", "Parking"));
    EXPECT_FALSE(shown("Completewindow"));
    rules().speedOverride = 1;
    stay(zone("Bay", "Parking"));
    EXPECT_FALSE(shown("Completewindow"));
    rules().speedOverride = 0;
    stay(zone("Bay", "Parking"));
    EXPECT_TRUE(shown("Completewindow"));
}

TEST_F(ZoneRules, ParkingSignFillsOnlyInTheLowDetailTown) {
    for (int build : {1, 2}) {
        // Reloading replaces the scene SetUp made, so the sign and the detector are fetched again
        // for each build.
        load({}, build);
        Image& sign = *manager->ParkingSign;
        sign.setFillAmount(0);
        enter(zone("Corner1", "1"));
        enter(zone("Corner2", "2"));
        // Two of four corners give a status of 0.5. The sign moves towards it over the frames,
        // hence 120 of them and a tolerance.
        frames(120);
        EXPECT_FLOAT_EQ(rules().parkingSignStatus, 0.5f);
        if (build == 2)
            EXPECT_NEAR(sign.fillAmount(), 0.5f, 1e-3f);
        else
            EXPECT_FLOAT_EQ(sign.fillAmount(), 0);
    }
}

// The "Bracker" hit costs nothing and opens no pause, since the wall hit right after it counts. An
// ignored hit does not extend the pause either: the one at 1.9 s is dropped, and the one at 2.1 s
// still counts.
TEST_F(ZoneRules, CollisionsCountAfterThreeSecondsAndOnceInTwo) {
    const Collision wall = hitBy("Untagged");
    rules().onCollisionEnter(wall);
    EXPECT_EQ(manager->damageValue, 2) << "the first 3 s after the start count nothing";
    simulate(3.1);
    rules().onCollisionEnter(hitBy("Bracker"));
    EXPECT_EQ(manager->damageValue, 2) << "a \"Bracker\" body is no accident";
    rules().onCollisionEnter(wall);
    rules().onCollisionEnter(wall);
    EXPECT_EQ(manager->damageValue, 1);
    simulate(1.9);
    rules().onCollisionEnter(wall);
    EXPECT_EQ(manager->damageValue, 1);
    simulate(0.2);
    rules().onCollisionEnter(wall);
    EXPECT_EQ(manager->damageValue, 0);
}

// The tag "Enter" pays 100 and switches the zone off, and the name "OAT" must still swap the
// traffic sets in the same event.
TEST_F(ZoneRules, NamedZoneFiresEveryMatchingRowEvenAfterSwitchingOff) {
    Collider& z = zone("OAT", "Enter");
    enter(z);
    EXPECT_EQ(manager->CurrentCash, 100);
    EXPECT_FALSE(z.gameObject().activeSelf());
    EXPECT_FALSE(shown("AllTraffic"));
    EXPECT_TRUE(shown("DonotPasstraffic"));
}

// The second entry is free while the panel is up. After 2.1 s, just past the 2 s display time, the
// line costs another 20; it can do so because it stays active.
TEST_F(ZoneRules, DoubleLineStaysOnAndIsJudgedAgainOnceItsPanelHid) {
    manager->CurrentCash = 100;
    Collider& line = zone("Line", "DoubleLine");
    enter(line);
    enter(line);
    EXPECT_EQ(manager->CurrentCash, 80);
    EXPECT_TRUE(line.gameObject().activeSelf());
    simulate(2.1);
    enter(line);
    EXPECT_EQ(manager->CurrentCash, 60);
}

TEST_F(ZoneRules, IndicatorZoneSuspendsTheTurnCheckWhileInside) {
    Collider& z = zone("ID", "Untagged");
    enter(z);
    EXPECT_FALSE(manager->indicatorBool);
    leave(z);
    EXPECT_TRUE(manager->indicatorBool);
}

// "PNo" costs nothing, while the two occupied names take 40 together.
TEST_F(ZoneRules, OccupiedCrossingIsASignNotFollowed) {
    manager->CurrentCash = 100;
    enter(zone("PNo", "PBox"));
    EXPECT_EQ(manager->CurrentCash, 100);
    enter(zone("PYes", "PBox"));
    enter(zone("PYesYes", "PBox"));
    EXPECT_EQ(manager->CurrentCash, 60);
}

// Red takes 20 on exit (100 to 80); yellow and green together add 200.
TEST_F(ZoneRules, LightZonesJudgedOnTheWayOut) {
    manager->CurrentCash = 100;
    leave(zone("Lamp", "Red"));
    EXPECT_EQ(manager->CurrentCash, 80);
    leave(zone("Lamp", "Yellow"));
    leave(zone("Lamp", "Green"));
    EXPECT_EQ(manager->CurrentCash, 280);
}

// Rolling at 4 km/h does nothing. Once stopped, the zone switches itself off and its panel has no
// timer: 10 s is longer than the longest timed instruction, which lasts 6 s.
TEST_F(ZoneRules, StoppingInANoEntryInstructionZoneShowsItsPanelForGood) {
    Collider& z = zone("DNEI1", "Untagged");
    rules().speedOverride = 4;
    stay(z);
    EXPECT_FALSE(shown("ParkInstruction_1"));
    rules().speedOverride = 0;
    stay(z);
    EXPECT_TRUE(shown("ParkInstruction_1"));
    EXPECT_FALSE(z.gameObject().activeSelf());
    simulate(10);
    EXPECT_TRUE(shown("ParkInstruction_1"));
}

// Three frames without a speed source must log one message, and the limit zone must still set
// targetSpeed.
TEST_F(ZoneRules, ACarWithoutControllerIsSaidOnceAndJudgedWithoutSpeed) {
    DrivingRules& r = rules();
    runtime.destroy(*manager->PlayerCar->getComponent<VehicleController>());
    frames(3);
    EXPECT_EQ(runtime.log().count("the car has no VehicleController"), 1u);
    enter(zone("Limit", "30"));
    EXPECT_EQ(r.targetSpeed, 30);
}

}  // namespace kerbside::testing

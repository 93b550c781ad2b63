// The gearbox: the automatic box changes up as the car gathers speed, the
// semi-automatic one holds its gear until the driver shifts; the drivetrain's rules
// (clutch slip from rest, limiter, engine braking, shifts it refuses).

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "support/case_names.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

TEST_F(VehicleTest, TheAutomaticBoxChangesUpAsTheCarGathersSpeed) {
    road({40, 1, 1200});
    VehicleController& car = readyCar();
    car.setInput(pedal(1));
    std::vector<int> gears{car.gear()};
    for (int i = 0; i < 900; ++i) {
        // Single steps let the list catch a gear held for only one step. Hunting between gears
        // would show up as extra entries, such as 1, 2, 1, 2.
        steps(1);
        if (car.gear() != gears.back()) gears.push_back(car.gear());
    }
    EXPECT_THAT(gears, ::testing::ElementsAre(1, 2, 3)) << "full throttle for 18 s, never down";
    EXPECT_GT(car.speed(), 80);

    car.setInput(pedal(0, 0.4f));
    until(20, [&] { return car.speed() < 15; });
    // The extra two seconds give the box time to change down after the car has slowed.
    steps(100);
    EXPECT_LE(car.gear(), 2) << "and down again as it slows";
}

TEST_F(VehicleTest, TheSemiAutomaticBoxHoldsItsGearUntilTheDriverShifts) {
    road();
    VehicleController& car = readyCar();
    car.semiAutomatic = true;
    car.setInput(pedal(1));
    steps(500);
    EXPECT_EQ(car.gear(), 1) << "on the limiter in first";
    const float firstGearTop = car.speed();
    // The limiter sets this speed. With a 0.3 m wheel and ratios of 3.55 and 4.07, for example,
    // 6200 rpm is about 13.5 m/s, or 48.5 km/h, inside the allowed 43 to 51.
    EXPECT_NEAR(firstGearTop, 47, 4);
    EXPECT_NEAR(car.rpm(), car.redlineRpm, 300);

    car.GearUp();
    EXPECT_EQ(car.gear(), 2);
    // gear() names the new gear at once, although the shift is still under way.
    EXPECT_TRUE(car.shifting());
    steps(150);
    EXPECT_EQ(car.gear(), 2);
    EXPECT_GT(car.speed(), firstGearTop + 10);

    // The car is now faster than first gear's top speed, so the shift is refused and second stays
    // in. Braking below 20 makes the same call succeed.
    car.GearDown();
    EXPECT_EQ(car.gear(), 2) << "first would over-rev the engine at this speed";
    car.setInput(pedal(0, 1));
    until(10, [&] { return car.speed() < 20; });
    car.GearDown();
    EXPECT_EQ(car.gear(), 1);
    // Neutral lies below first. Reverse is not reached this way; it has an operation of its own.
    car.GearDown();
    EXPECT_EQ(car.gear(), Drivetrain::kNeutral);
    car.GearDown();
    EXPECT_EQ(car.gear(), Drivetrain::kNeutral) << "down stops at neutral";
}

TEST_F(VehicleTest, GearOperationsDoNothingWithTheAutomaticBox) {
    road();
    VehicleController& car = readyCar();
    ASSERT_FALSE(car.semiAutomatic);
    callOperation(car, "GearUp");
    // The car is standing still, so its speed is no reason to refuse reverse. Only the automatic
    // mode can be.
    callOperation(car, "GearReverse");
    EXPECT_EQ(car.gear(), 1);
}

TEST_F(VehicleTest, ReverseIsRefusedWhileTheCarRolls) {
    road();
    VehicleController& car = readyCar();
    // With the semi-automatic box on, the refusal below comes from the car's speed and not from
    // the mode.
    car.semiAutomatic = true;
    car.setInput(pedal(1));
    steps(100);
    car.GearReverse();
    EXPECT_EQ(car.gear(), 1);
}

// ---- the drivetrain on its own ------------------------------------------------------

DriveOutput run(Drivetrain& d, float throttle, float speed, int stepsToRun = 50) {
    // Feeds the same throttle and road speed to each step and returns the last output. The speed
    // stays as given whatever force comes out. The default 50 steps of 0.02 s are one second,
    // enough for a shift to finish and the revs to settle. The drivetrain keeps its gear and revs
    // between calls, so the order of runs within a test matters.
    DriveOutput out;
    for (int i = 0; i < stepsToRun; ++i) out = d.step({throttle, speed, true, false, 1}, 0.02f);
    return out;
}

TEST(DrivetrainTest, FromRestTheSlippingClutchPullsAndAClosedThrottleDoesNot) {
    Drivetrain d;
    EXPECT_GT(run(d, 1, 0).force, 2000);
    EXPECT_NEAR(d.rpm(), 2200, 1) << "the launch speed";
    // The same drivetrain goes on from the launch revs, so this run also shows them falling back
    // to idle.
    EXPECT_EQ(run(d, 0, 0).force, 0) << "no creep";
    EXPECT_NEAR(d.rpm(), d.tuning().idleRpm, 1);
}

TEST(DrivetrainTest, TheLimiterCutsTheTorqueAtTheRedLine) {
    Drivetrain d;
    // The road speed in m/s at which first gear turns the engine at the redline: wheel
    // circumference times revs per second, divided by the gear ratio and the final drive. At 6200
    // rpm that is 194.8 / 14.45, about 13.5 m/s. Five percent below it the engine still pulls; one
    // percent above it the force is zero.
    const float atRedline = 2 * 3.14159265f * 0.3f * d.tuning().redlineRpm / 60 / (3.55f * 4.07f);
    EXPECT_GT(run(d, 1, atRedline * 0.95f).force, 0);
    EXPECT_EQ(run(d, 1, atRedline * 1.01f).force, 0);
}

TEST(DrivetrainTest, AClosedThrottleInGearBrakesWithTheEngine) {
    Drivetrain d;
    const DriveOutput coasting = run(d, 0, 10);
    // Engine braking is reported in a field of its own as a positive amount, so force stays at
    // zero and does not turn negative.
    EXPECT_EQ(coasting.force, 0);
    EXPECT_GT(coasting.engineBraking, 100);
    EXPECT_EQ(run(d, 1, 10).engineBraking, 0);
    d.engage(Drivetrain::kNeutral);
    EXPECT_EQ(run(d, 0, 10).engineBraking, 0) << "out of gear";
}

TEST(DrivetrainTest, NothingDrivesWhileShiftingInNeutralOrWithTheEngineOff) {
    Drivetrain d;
    d.engage(2);
    // A single step after engage() falls inside the shift. The 50 steps of the next run carry it
    // past the end.
    EXPECT_EQ(d.step({1, 5, true, false, 1}, 0.02f).force, 0) << "the clutch is open";
    EXPECT_GT(run(d, 1, 5).force, 0) << "once the shift is done";
    d.engage(Drivetrain::kNeutral);
    EXPECT_EQ(run(d, 1, 5).force, 0);
    d.engage(1);
    DriveOutput off;
    // The third input is the engine switch. Two seconds with it off let the revs fall all the way
    // to zero.
    for (int i = 0; i < 100; ++i) off = d.step({1, 5, false, false, 1}, 0.02f);
    EXPECT_EQ(off.force, 0);
    EXPECT_EQ(d.rpm(), 0);
}

TEST(DrivetrainTest, ReverseDrivesBackwardAndGoesInOnlyNearAStandstill) {
    Drivetrain d;
    // At 3 m/s the request returns false and leaves first gear in. Rolling backward at 0.5 m/s is
    // slow enough to be accepted.
    EXPECT_FALSE(d.selectReverse(3));
    EXPECT_EQ(d.gear(), 1);
    EXPECT_TRUE(d.selectReverse(-0.5f));
    EXPECT_LT(run(d, 1, 0).force, -2000);
}

TEST(DrivetrainTest, ShiftsStayWithinReverseAndTheTopGear) {
    Drivetrain d;
    // No step runs between the calls, so a shift under way does not block the next one. At the
    // top, gearUp() returns false and the gear stays.
    for (int i = 0; i < 10; ++i) d.gearUp();
    EXPECT_EQ(d.gear(), d.topGear());
    EXPECT_FALSE(d.gearUp());
    // engage() brings a number outside the range to its nearest end: -7 becomes reverse and 99
    // becomes fifth.
    d.engage(-7);
    EXPECT_EQ(d.gear(), Drivetrain::kReverse);
    d.engage(99);
    EXPECT_EQ(d.gear(), 5);
}

// The field text must appear in the log right after the object's name, so it follows the message's
// wording, as in "wheel radius". The spoiler is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct BadTuning {
    const char* field;
    void (*spoil)(DrivetrainTuning&);
};

class DrivetrainTuningTest : public ::testing::TestWithParam<BadTuning> {};

TEST_P(DrivetrainTuningTest, APartThatCannotWorkIsLoggedAndReplacedByTheDefault) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    // Starts from the defaults and has one field spoiled, so the message can only be about that
    // field.
    DrivetrainTuning wanted;
    GetParam().spoil(wanted);
    const DrivetrainTuning used = validated(wanted, "VehicleController on /Car", runtime.log());
    EXPECT_TRUE(runtime.log().contains(std::string("VehicleController on /Car: ") + GetParam().field));
    const DrivetrainTuning fallback;
    // In the rows that spoil some other field, these four checks show that the repair left the
    // good values alone.
    EXPECT_EQ(used.gearRatios, fallback.gearRatios);
    EXPECT_EQ(used.finalDrive, fallback.finalDrive);
    EXPECT_EQ(used.idleRpm, fallback.idleRpm);
    EXPECT_EQ(used.redlineRpm, fallback.redlineRpm);
    Drivetrain d(used);
    EXPECT_GT(run(d, 1, 0).force, 0) << "it still drives";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DrivetrainTuningTest,
    ::testing::Values(BadTuning{"torqueCurve", [](DrivetrainTuning& s) { s.torqueCurve.clear(); }},
                      BadTuning{"torqueCurve", [](DrivetrainTuning& s) { s.torqueCurve[2].y = -5; }},
                      BadTuning{"torqueCurve",
                                [](DrivetrainTuning& s) { s.torqueCurve[1].x = std::nanf(""); }},
                      BadTuning{"idleRpm", [](DrivetrainTuning& s) { s.idleRpm = 0; }},
                      BadTuning{"redlineRpm", [](DrivetrainTuning& s) { s.redlineRpm = 1200; }},
                      BadTuning{"gearRatios",
                                [](DrivetrainTuning& s) {
                                    s.gearRatios = {3, 0, 1};
                                }},
                      BadTuning{"gearRatios", [](DrivetrainTuning& s) { s.gearRatios.assign(9, 1.0f); }},
                      BadTuning{"finalDrive", [](DrivetrainTuning& s) { s.finalDrive = -4; }},
                      BadTuning{"efficiency", [](DrivetrainTuning& s) { s.efficiency = 1.5f; }},
                      BadTuning{"shiftTime", [](DrivetrainTuning& s) { s.shiftTime = INFINITY; }},
                      BadTuning{"wheel radius", [](DrivetrainTuning& s) { s.wheelRadius = 0; }}),
    kerbside::testing::caseName);

TEST(TorqueCurveTest, StraightLinesBetweenPointsAndFlatBeyondTheEnds) {
    // Halfway between points the torque is halfway too: 2000 rpm gives (50 + 90) / 2 = 70, and
    // 4500 rpm gives (90 + 60) / 2 = 75. Below 1000 and above 6000 the end values hold.
    const TorqueCurve curve({{1000, 50}, {3000, 90}, {6000, 60}});
    EXPECT_FLOAT_EQ(curve.at(0), 50);
    EXPECT_FLOAT_EQ(curve.at(1000), 50);
    EXPECT_FLOAT_EQ(curve.at(2000), 70);
    EXPECT_FLOAT_EQ(curve.at(3000), 90);
    EXPECT_FLOAT_EQ(curve.at(4500), 75);
    EXPECT_FLOAT_EQ(curve.at(9000), 60);
    EXPECT_FLOAT_EQ(TorqueCurve({{2000, 80}}).at(5000), 80) << "one point is a flat curve";
}

TEST(TorqueCurveTest, ValidSaysWhichPointIsWrong) {
    std::string error;
    EXPECT_TRUE(TorqueCurve::valid(TorqueCurve::hatchback(), error));
    // Two points at the same rpm are refused, since they leave no width to interpolate across. The
    // message counts points from zero, so point 1 is the second.
    EXPECT_FALSE(TorqueCurve::valid({{1000, 50}, {1000, 60}}, error));
    EXPECT_EQ(error, "point 1 does not come after the one before it in rpm");
    // Cleared so that the next message cannot be left over from the check before.
    error.clear();
    EXPECT_FALSE(TorqueCurve::valid({}, error));
    EXPECT_EQ(error, "it has no points");
}

}  // namespace
}  // namespace kerbside::testing

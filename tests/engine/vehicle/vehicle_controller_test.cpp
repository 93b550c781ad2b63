// The car on a flat road: frozen until released, a hatchback's pull, brakes that stop
// and hold it, steering the way the steer says, reverse, and a speed that reads 0 at rest.

#include <cmath>

#include "support/case_names.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

// Drives a whole car through the physics at a fixed step of 0.02 s and judges it by its motion:
// position, heading, speed, gear and wheel angle. Most tests take a car from readyCar(), set an
// input, run steps and read the result; those that use hatchback() begin with the body still
// frozen. An input stays in force until it is replaced, so one setInput() call drives all the
// steps after it. speed() is in km/h and has no sign, while forwardSpeed() is in m/s and is
// negative in reverse.
TEST_F(VehicleTest, TheCarCannotMoveBeforeItsBodyIsReleased) {
    road();
    VehicleController& car = hatchback();
    car.setInput(pedal(1, 0, 1));
    steps(100);
    EXPECT_FALSE(car.released());
    EXPECT_NEAR(where(car).x, 0, 1e-4);
    EXPECT_NEAR(where(car).z, 0, 1e-4);
    EXPECT_NEAR(heading(car), 0, 1e-3);
    EXPECT_LT(car.speed(), 0.5f);
    EXPECT_TRUE(car.frontRightWheel()->inContact()) << "it settles onto its springs meanwhile";

    car.release();
    EXPECT_TRUE(car.released());
    steps(100);
    EXPECT_GT(where(car).z, 1) << "full throttle after the release";
}

TEST_F(VehicleTest, ClearingTheBodysConstraintsDirectlyReleasesItToo) {
    road();
    VehicleController& car = hatchback();
    // The step lets the car start with its body frozen, so that clearing the constraints
    // afterwards is a real release. released() has to follow the body's state, since release() is
    // not called here.
    steps(1);
    car.gameObject().getComponent<Rigidbody>()->constraints = kFreezeNone;  // as the engine button does
    car.setInput(pedal(1));
    steps(100);
    EXPECT_TRUE(car.released());
    EXPECT_GT(where(car).z, 1);
}

TEST_F(VehicleTest, FullThrottleReaches50KmhInASmallHatchbacksTime) {
    road();
    VehicleController& car = readyCar();
    car.setInput(pedal(1));
    const double seconds = until(12, [&] { return car.speed() >= 50; });
    // until() returns -1 when the time runs out, so the lower bound also fails a car that never
    // reaches 50.
    EXPECT_GE(seconds, 6);
    EXPECT_LE(seconds, 10);
    EXPECT_NEAR(where(car).x, 0, 0.05) << "straight ahead";
    EXPECT_GT(car.forwardSpeed(), 0);
}

TEST_F(VehicleTest, FullBrakeStopsTheCarAndItStandsStillReadingZero) {
    road();
    VehicleController& car = readyCar();
    car.setInput(pedal(1));
    until(12, [&] { return car.speed() >= 50; });
    car.setInput(pedal(0, 1));
    const double stopping = until(5, [&] { return car.speed() < 0.5f; });
    EXPECT_GT(stopping, 0) << "it stops";
    // From 50 km/h, about 13.9 m/s, stopping within 3 s takes an average of at least 4.6 m/s2.
    EXPECT_LT(stopping, 3) << "a full brake from 50 km/h";
    const Vec3 stoppedAt = where(car);
    // Looking at the speed after every step catches a single twitch that a check at the end would
    // miss.
    for (int i = 0; i < 100; ++i) {
        steps(1);
        ASSERT_LT(car.speed(), 0.5f) << "no jitter at rest, step " << i;
        ASSERT_GE(car.speed(), 0);
    }
    EXPECT_LT(math::distance(where(car), stoppedAt), 0.02f);
    // The brake has been held since the car was moving. Only a fresh press from rest selects
    // reverse, so a driver who keeps braking at a stop does not roll back.
    EXPECT_GE(car.gear(), 1) << "braking to a stop and holding does not reverse";

    car.setInput(pedal(0));
    steps(100);
    EXPECT_LT(car.speed(), 0.5f) << "released, the car holds itself";
    EXPECT_LT(math::distance(where(car), stoppedAt), 0.02f);
}

// `turn` is also used as a factor: multiplying an angle by it makes the expected side positive, so
// one check serves left and right.
struct SteerCase {
    float steer;
    int turn;  // sign of the heading change
};

class SteeringTest : public VehicleTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, TheCarTurnsTheWayTheSteerSaysPositiveRight) {
    road();
    VehicleController& car = readyCar();
    car.setInput(pedal(0.4f, 0, GetParam().steer));
    // Three seconds are enough for a clear turn. heading() runs from -180 to 180, so a much longer
    // run could pass the end and change sign.
    steps(150);
    const float turned = heading(car);
    const float wheel = car.frontRightWheel()->steerAngle();
    if (GetParam().turn == 0) {
        EXPECT_NEAR(turned, 0, 0.1);
        EXPECT_EQ(wheel, 0);
    } else {
        EXPECT_GT(turned * GetParam().turn, 20) << "heading " << turned;
        EXPECT_GT(wheel * GetParam().turn, 20) << "wheel angle " << wheel;
        EXPECT_LE(std::abs(wheel), car.maxSteerAngle);
    }
    EXPECT_EQ(car.steerAngle(), wheel);
}

INSTANTIATE_TEST_SUITE_P(Sides, SteeringTest,
                         ::testing::Values(SteerCase{1, 1}, SteerCase{-1, -1}, SteerCase{0, 0}),
                         kerbside::testing::caseName);

TEST_F(VehicleTest, TheWheelsTurnGraduallyAndLessAtSpeed) {
    // The road is centred on the origin, which leaves 600 m ahead. Below 80 km/h, about 22.2 m/s,
    // the car covers less than 450 m in the 20 s allowed.
    road({40, 1, 1200});
    VehicleController& car = readyCar();
    car.setInput(pedal(0, 0, 1));
    steps(1);
    EXPECT_GT(car.steerAngle(), 0);
    EXPECT_LT(car.steerAngle(), 5) << "no snap";
    steps(50);
    EXPECT_NEAR(car.steerAngle(), car.maxSteerAngle, 0.5f) << "full lock at a standstill";

    // This replaces the whole input, steer included, so the wheels straighten while the car gains
    // speed.
    car.setInput(pedal(1));
    const double t80 = until(20, [&] { return car.speed() >= 80; });
    ASSERT_GT(t80, 0);
    car.setInput(pedal(1, 0, 1));
    steps(25);
    EXPECT_LT(car.steerAngle(), 20) << "a narrower lock at 80 km/h";
    // highSpeedSteerAngle is the narrow end of the range, and at about 80 km/h the lock has not
    // yet come down to it.
    EXPECT_GT(car.steerAngle(), car.highSpeedSteerAngle);
}

struct ReverseCase {
    const char* name;
    bool semiAutomatic;
};

class ReverseTest : public VehicleTest, public ::testing::WithParamInterface<ReverseCase> {};

// Automatic: a fresh press of the brake from rest backs the car up. Semi-automatic:
// reverse is selected and the gas drives it.
TEST_P(ReverseTest, ReverseMovesTheCarBackwards) {
    road();
    VehicleController& car = readyCar();
    car.semiAutomatic = GetParam().semiAutomatic;
    if (car.semiAutomatic) {
        car.GearReverse();
        car.setInput(pedal(1));
    } else {
        // readyCar() settled with no pedal pressed, so this counts as a fresh press from rest and
        // selects reverse.
        car.setInput(pedal(0, 1));
    }
    steps(150);
    EXPECT_EQ(car.gear(), Drivetrain::kReverse);
    EXPECT_LT(where(car).z, -2);
    EXPECT_LT(car.forwardSpeed(), -1);
    // 1 m/s is 3.6 km/h, so this is the same limit as the check above, in the other unit and
    // without the sign.
    EXPECT_GT(car.speed(), 3.6f) << "the speed reads as a positive number";
}

INSTANTIATE_TEST_SUITE_P(Gearboxes, ReverseTest,
                         ::testing::Values(ReverseCase{"automatic", false},
                                           ReverseCase{"semiAutomatic", true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(VehicleTest, InAutomaticReverseTheGasPedalBrakesThenDrivesForward) {
    road();
    VehicleController& car = readyCar();
    car.setInput(pedal(0, 1));
    steps(100);
    ASSERT_LT(car.forwardSpeed(), -1);
    car.setInput(pedal(1));  // pressed while rolling back: it brakes
    until(5, [&] { return car.speed() < 0.5f; });
    steps(25);
    EXPECT_EQ(car.gear(), Drivetrain::kReverse) << "held from a roll, the gas does not pick a gear";
    car.setInput(pedal(0));
    // The car needs a step with the pedal up; otherwise the next press would look like the one it
    // was already holding.
    steps(1);
    car.setInput(pedal(1));  // a fresh press from rest
    steps(100);
    EXPECT_GE(car.gear(), 1);
    EXPECT_GT(car.forwardSpeed(), 1);
}

TEST_F(VehicleTest, WithTheEngineOffTheGasDoesNothing) {
    road();
    VehicleController& car = readyCar();
    car.EngineOff();
    EXPECT_FALSE(car.engineRunning());
    car.setInput(pedal(1));
    steps(100);
    EXPECT_LT(car.speed(), 0.5f);
    // The gas is still set from before, so starting the engine is enough to move off without a new
    // input.
    car.EngineOn();
    steps(100);
    EXPECT_GT(car.speed(), 5);
}

TEST_F(VehicleTest, ThePulledHandbrakeHoldsTheCarAgainstTheGas) {
    road();
    VehicleController& car = readyCar();
    VehicleInput in = pedal(0.6f);
    in.handbrake = true;
    car.setInput(in);
    steps(100);
    const float held = where(car).z;
    in.handbrake = false;
    car.setInput(in);
    steps(100);
    // The front wheels are the driven ones, so the gas still pulls while the locked rear wheels
    // drag. The car may creep a little, hence a limit of 1.5 m and not 0.
    EXPECT_LT(held, 1.5f) << "the rear wheels locked";
    EXPECT_GT(where(car).z - held, 2);
}

TEST_F(VehicleTest, InputSourcesCombineSoTouchDoesNotCancelTheKeyboard) {
    road();
    VehicleController& car = readyCar();
    car.setInput(InputSource::Touch, pedal(0, 0, -0.2f));
    car.setInput(pedal(1, 0, 0.5f));
    // The steer furthest from 0 wins and the two are not added: 0.5 beats -0.2, where a sum would
    // give 0.3.
    EXPECT_EQ(car.combinedInput(), pedal(1, 0, 0.5f));
    steps(100);
    EXPECT_GT(where(car).z, 1);
    EXPECT_GT(heading(car), 1);
}

TEST_F(VehicleTest, ACarListeningToOneSourceIgnoresTheOthersUntilToldOtherwise) {
    road();
    VehicleController& car = readyCar();
    car.setInput(InputSource::Touch, pedal(1, 0, -1));
    car.setInput(pedal(0, 1, 0));
    car.setInput(InputSource::Autopilot, pedal(0.4f, 0, 0.25f));
    car.listenOnlyTo(InputSource::Autopilot);
    EXPECT_EQ(car.combinedInput(), pedal(0.4f, 0, 0.25f));
    car.listenOnlyTo(std::nullopt);
    // The ignored sources kept their values, so they count again at once: throttle 1 and steer -1
    // from Touch, and brake 1 from the plain setInput().
    EXPECT_EQ(car.combinedInput(), pedal(1, 1, -1));
}

TEST_F(VehicleTest, ScriptsDriveTheCarThroughItsOperations) {
    road();
    VehicleController& car = readyCar();
    // Each operation changes one part of the input and leaves the others, so the steer set next
    // does not cancel this throttle.
    ASSERT_TRUE(callOperation(car, "SetThrottle", 1.0f));
    ASSERT_TRUE(callOperation(car, "SetSteer", -1.0f));
    steps(100);
    EXPECT_GT(car.speed(), 5);
    EXPECT_LT(heading(car), -1);
    ASSERT_TRUE(callOperation(car, "SetThrottle", 0.0f));
    ASSERT_TRUE(callOperation(car, "SetBrake", 1.0f));
    steps(100);
    EXPECT_LT(car.speed(), 0.5f);
}

// The level spawns its car by cloning a template; the clone is frozen and drives once
// released, and its front right wheel is known at once.
TEST_F(VehicleTest, ACloneOfACarTemplateIsFrozenAndDrivesAfterRelease) {
    road();
    SceneObject& prefab = scene.createPrefab("Hatchback");
    fitOut(prefab);
    SceneObject& clone = runtime.instantiate(prefab, {5, 0.25f, 0}, math::kIdentity);
    auto* car = clone.getComponent<VehicleController>();
    ASSERT_NE(car, nullptr);
    // Read before any step has run: the code that spawns a car may ask for this wheel straight
    // after cloning.
    VehicleWheel* frontRight = car->frontRightWheel();
    ASSERT_NE(frontRight, nullptr);
    EXPECT_EQ(frontRight->gameObject().name(), "FrontRight");
    // The parent check proves that the clone found its own wheel and not the one on the template.
    EXPECT_EQ(&frontRight->gameObject().transform().parent()->gameObject(), &clone);

    car->setInput(pedal(1));
    steps(50);
    EXPECT_NEAR(where(*car).z, 0, 1e-4) << "frozen at the spawn";
    // The throttle was set while the body was frozen and is still in force, so releasing the car
    // is all it takes to drive off.
    car->release();
    steps(100);
    EXPECT_GT(where(*car).z, 1);
    EXPECT_NEAR(where(*car).x, 5, 0.05f);
}

TEST_F(VehicleTest, TuningThatCannotWorkIsLoggedAndTheDefaultDrives) {
    road();
    VehicleController& car = hatchback();
    // The bad values go in before the first step, which is when the car checks its tuning.
    car.gearRatios = {};
    // The points must rise in their first value. The second goes from 3000 back to 2000, and since
    // points count from 0 the message calls it point 1.
    car.torqueCurve = {{3000, 80}, {2000, 90}};
    car.brakeForce = std::nanf("");
    car.frontRightWheel()->radius = -1;
    steps(1);
    EXPECT_TRUE(logged("VehicleController on /Car: gearRatios must hold 1 to 8 ratios"));
    EXPECT_TRUE(logged("VehicleController on /Car: torqueCurve point 1 does not come after"));
    EXPECT_TRUE(logged("VehicleController on /Car: brakeForce nan refused"));
    EXPECT_TRUE(logged("VehicleWheel on /Car/FrontRight: radius -1.000000 refused"));
    car.release();
    car.setInput(pedal(1));
    steps(150);
    EXPECT_GT(car.speed(), 10);
    // The replacement is used for driving only and is not written back, so the field still shows
    // what was set.
    EXPECT_EQ(car.gearRatios.size(), 0u) << "the field keeps what was written";
}

TEST_F(VehicleTest, ACarWithoutABodyOrWheelsSaysSoAndDoesNothing) {
    road();
    SceneObject& bare = scene.createObject("Bare");
    auto& noBody = bare.addComponent<VehicleController>();
    VehicleController& noWheels = [&]() -> VehicleController& {
        SceneObject& o = scene.createObject("Wheelless");
        o.addComponent<Rigidbody>();
        return o.addComponent<VehicleController>();
    }();
    steps(10);
    EXPECT_TRUE(
        logged("VehicleController on /Bare: needs a Rigidbody on the same object; the car will not drive"));
    EXPECT_TRUE(logged("VehicleController on /Wheelless: has no VehicleWheel on its children"));
    EXPECT_FALSE(noBody.built());
    EXPECT_FALSE(noWheels.built());
    EXPECT_EQ(noBody.speed(), 0);
    EXPECT_EQ(noBody.frontRightWheel(), nullptr);
    // release() on a car without a body must report the problem and return, because there are no
    // constraints to clear.
    noBody.release();
    EXPECT_TRUE(logged("VehicleController on /Bare: release() found no Rigidbody"));
}

TEST_F(VehicleTest, TheDrawnWheelFollowsTheSteerAndTheSpring) {
    road();
    VehicleController& car = hatchback();
    VehicleWheel& frontRight = *car.frontRightWheel();
    SceneObject& tyre = scene.createObject("Tyre", &car.gameObject());
    // The tyre is a child of the car and not of the wheel, so it moves only if the wheel places it
    // through `model`.
    frontRight.model = tyre.handle();
    steps(1);
    car.release();
    car.setInput(pedal(0, 0, 1));
    steps(50);
    const Vec3 centre = car.transform().inverseTransformPoint(tyre.transform().position());
    EXPECT_NEAR(centre.x, 0.75f, 1e-3);
    EXPECT_NEAR(centre.y, 0.108f, 0.01f) << "pushed up by the car's weight on its spring";
    const Vec3 rolling = car.transform().inverseTransformDirection(tyre.transform().forward());
    // Taking atan2 of x over z in the car's frame gives the tyre's turn in degrees, positive to
    // the right, the same sign as steerAngle().
    EXPECT_NEAR(glm::degrees(std::atan2(rolling.x, rolling.z)), frontRight.steerAngle(), 0.1f);
    // Steer and spring travel go to the model alone. If the mount moved too, the next step would
    // start from a shifted point.
    EXPECT_EQ(frontRight.gameObject().transform().localPosition(), Vec3(0.75f, 0, 1.25f))
        << "the mount stays";
}

TEST_F(VehicleTest, ACarSwitchedOffAndOnAgainDrivesOn) {
    road();
    VehicleController& car = readyCar();
    car.gameObject().setActive(false);
    steps(20);
    // release() is not called again: a car that was released before it was switched off must still
    // be released, with its wheels back on the road.
    car.gameObject().setActive(true);
    car.setInput(pedal(1));
    steps(100);
    EXPECT_GT(car.speed(), 5);
    EXPECT_TRUE(car.frontRightWheel()->inContact());
}

TEST_F(VehicleTest, DestroyingTheBodyUnderADrivingCarStopsTheCarNotTheGame) {
    road();
    VehicleController& car = readyCar();
    car.setInput(pedal(1));
    steps(20);
    // Only the component is destroyed. The object and its controller live on, so the controller
    // has to notice the loss in a later step and drop what it had built.
    runtime.destroy(*car.gameObject().getComponent<Rigidbody>());
    steps(20);
    EXPECT_TRUE(logged("VehicleController on /Car: its Rigidbody is gone; the car stops driving"));
    EXPECT_FALSE(car.built());
}

}  // namespace
}  // namespace kerbside::testing

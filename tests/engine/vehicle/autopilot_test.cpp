// The autopilot drives the car to a point through the driver's inputs and stops there.

#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

TEST_F(VehicleTest, TheAutopilotDrivesToItsTargetAndStopsThere) {
    road();
    VehicleController& car = readyCar();
    auto& pilot = car.gameObject().addComponent<VehicleAutopilot>();
    pilot.setTarget({25, 0, 60}, 40);
    float fastest = 0;
    // The predicate also records the top speed as the drive goes on. It asks for both arrival and
    // a low speed, because arrived() alone would accept a car still rolling through the point.
    const double took = until(40, [&] {
        fastest = std::max(fastest, car.speed());
        return pilot.arrived() && car.speed() < 0.5f;
    });
    ASSERT_GT(took, 0) << "it arrives and stops";
    // Only x and z are compared, so the height of the car's origin does not count.
    EXPECT_LT(glm::distance(Vec2(where(car).x, where(car).z), Vec2(25, 60)), pilot.arriveDistance + 3);
    EXPECT_LE(fastest, 44) << "about its target speed";
    // The lower bound rules out a car that merely creeps to its target.
    EXPECT_GT(fastest, 25);
    EXPECT_GE(car.gear(), 1) << "it stops without backing up";
    steps(100);
    EXPECT_LT(car.speed(), 0.5f) << "and stays";
    EXPECT_EQ(car.input(InputSource::Autopilot), VehicleInput{});
}

TEST_F(VehicleTest, AnAutopilotSwitchedOffLetsGoOfTheCar) {
    road();
    VehicleController& car = readyCar();
    auto& pilot = car.gameObject().addComponent<VehicleAutopilot>();
    pilot.setTarget({0, 0, 100}, 30);
    steps(20);
    // The throttle has to be pressed first, or the empty input checked below would prove nothing.
    EXPECT_GT(car.input(InputSource::Autopilot).throttle, 0);
    pilot.setEnabled(false);
    // No step runs after setEnabled(false), so the input must be released without waiting for the
    // next update.
    EXPECT_EQ(car.input(InputSource::Autopilot), VehicleInput{});
}

TEST_F(VehicleTest, AnAutopilotWithoutACarOrWithABadTargetSaysSo) {
    SceneObject& alone = scene.createObject("Alone");
    alone.addComponent<VehicleAutopilot>();
    road();
    VehicleController& car = readyCar();
    car.gameObject().addComponent<VehicleAutopilot>().setTarget({0, 0, std::nanf("")}, 30);
    steps(5);
    // Five steps have run, so a count of one shows that the message is not repeated on each step.
    EXPECT_EQ(runtime.log().count("VehicleAutopilot on /Alone: needs a VehicleController on the same object"),
              1u);
    EXPECT_TRUE(
        logged("VehicleAutopilot on /Car: target, targetSpeed or arriveDistance is not a usable number"));
    // The NaN target must not reach the steering or the pedals.
    EXPECT_EQ(car.input(InputSource::Autopilot), VehicleInput{});
}

}  // namespace
}  // namespace kerbside::testing

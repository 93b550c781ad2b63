// Hard knocks damage the car; a touch does not; repair() clears it.

#include "support/case_names.h"
#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

struct Knock {
    float kmh;
    bool damages;
};

// GetParam() is usable only in the TEST_P cases. driveIntoWall() takes its speed as an argument so
// that the plain TEST_F below can use it too.
class DamageTest : public VehicleTest, public ::testing::WithParamInterface<Knock> {
  protected:
    // Drives at the wall 12 m ahead, coasting the last stretch at `kmh`.
    void driveIntoWall(VehicleController& car, float kmh) {
        SceneObject& wall = scene.createObject("Wall");
        wall.transform().setPosition({0, 1, 14});
        wall.addComponent<BoxCollider>().size = {6, 2, 0.5f};
        car.setInput(pedal(1));
        // The throttle is lifted as soon as the speed is reached. Held down, it would make the car
        // hit the wall faster than the case says.
        until(10, [&] { return car.speed() >= kmh; });
        car.setInput(pedal(0));
        // The position is part of the condition so that a car that stops short does not end the
        // wait early.
        until(10, [&] { return where(car).z > 11 && car.speed() < 1; });
    }
};

TEST_P(DamageTest, OnlyAHardKnockDamagesTheCar) {
    road();
    VehicleController& car = readyCar();
    driveIntoWall(car, GetParam().kmh);
    // Without this check, a car that never reached the wall would pass the case that expects no
    // damage.
    EXPECT_GT(where(car).z, 10) << "it reached the wall";
    if (GetParam().damages) {
        EXPECT_GE(car.hardHits(), 1);
        EXPECT_GT(car.damage(), 0);
        EXPECT_LE(car.damage(), 100);
    } else {
        EXPECT_EQ(car.hardHits(), 0);
        EXPECT_EQ(car.damage(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, DamageTest, ::testing::Values(Knock{6, false}, Knock{35, true}),
                         kerbside::testing::caseName);

TEST_F(DamageTest, RepairClearsTheDamage) {
    road();
    VehicleController& car = readyCar();
    driveIntoWall(car, 35);
    // There must be damage to clear, or the zeros below would hold without any repair.
    ASSERT_GT(car.damage(), 0);
    ASSERT_TRUE(callOperation(car, "Repair"));
    EXPECT_EQ(car.damage(), 0);
    EXPECT_EQ(car.hardHits(), 0);
}

}  // namespace
}  // namespace kerbside::testing

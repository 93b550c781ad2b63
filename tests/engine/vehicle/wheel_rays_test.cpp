// The wheels find the road through solid colliders only: a rule zone lying on the
// road is invisible to them, and groups the car is told to ignore are too.

#include <algorithm>

#include "vehicle_fixture.h"

namespace kerbside::testing {
namespace {

bool allWheelsDown(const VehicleController& car) {
    for (int i = 0; i < 4; ++i)
        if (!car.wheelInContact(i)) return false;
    return true;
}

TEST_F(VehicleTest, AThinTriggerZoneOnTheRoadDoesNotLiftTheCar) {
    road();
    SceneObject& zone = scene.createObject("StopZone");
    zone.transform().setPosition({0, 0.02f, 15});
    auto& box = zone.addComponent<BoxCollider>();
    box.size = {8, 0.04f, 6};
    box.isTrigger = true;
    VehicleController& car = readyCar();
    RaycastHit hit;
    ASSERT_TRUE(runtime.service<PhysicsWorld>().raycast({0, 1, 15}, {0, -1, 0}, 2, hit));
    ASSERT_EQ(hit.object.get(), &zone) << "an ordinary ray does see the zone";

    const float rideHeight = where(car).y;
    car.setInput(pedal(0.5f));
    float lowest = rideHeight;
    float highest = rideHeight;
    bool crossed = false;
    for (int i = 0; i < 400 && where(car).z < 25; ++i) {
        steps(1);
        ASSERT_TRUE(allWheelsDown(car)) << "at z " << where(car).z;
        lowest = std::min(lowest, where(car).y);
        highest = std::max(highest, where(car).y);
        crossed = crossed || std::abs(where(car).z - 15) < 1;
    }
    EXPECT_TRUE(crossed);
    EXPECT_LT(highest - lowest, 0.03f) << "no bump where the zone lies";
}

TEST_F(VehicleTest, TheWheelsPassThroughGroupsTheCarIgnores) {
    road();
    // A kinematic slab under the car: ridden on, unless kinematic bodies are ignored.
    SceneObject& slab = scene.createObject("Slab");
    slab.transform().setPosition({0, 0.05f, 0});
    slab.addComponent<BoxCollider>().size = {6, 0.1f, 8};
    slab.addComponent<Rigidbody>().isKinematic = true;

    VehicleController& riding = hatchback("Riding", {-1.2f, 0.35f, 0});
    VehicleController& passing = hatchback("Passing", {1.2f, 0.35f, 0});
    passing.ignoreRays = PhysicsWorld::kKinematicGroup;
    steps(1);
    riding.release();
    passing.release();
    steps(100);
    EXPECT_NEAR(where(riding).y - where(passing).y, 0.1f, 0.01f) << "through the slab to the road";
    EXPECT_TRUE(allWheelsDown(passing));
}

TEST_F(VehicleTest, TheWheelsDoNotFindTheCarsOwnBody) {
    road();
    VehicleController& car = hatchback();
    // A collider of the car's own low enough to be in the wheels' way.
    SceneObject& skid = scene.createObject("SkidPlate", &car.gameObject());
    skid.transform().setLocalPosition({0, -0.05f, 0});
    skid.addComponent<BoxCollider>().size = {1.8f, 0.02f, 3.0f};
    steps(1);
    car.release();
    steps(50);
    EXPECT_NEAR(where(car).y, 0.19f, 0.02f) << "on its springs, not on its own plate";
}

}  // namespace
}  // namespace kerbside::testing

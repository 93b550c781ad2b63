// A car's lamps lit from what the car does: the player's brake pedal and reverse gear,
// an AI car standing or slowing; each car's lamps its own, the shared materials
// untouched.

#include "world/car_lamps.h"

#include "engine/render/render.h"
#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// Checks car lamps at two levels. The first tests call the pure functions lampsForDriver and
// lampsForTraffic and compare the returned CarLampState, brake lamp first and reversing lamp
// second. The later ones attach CarLamps to AI cars, run the world and read the result back from
// the emission keyword of the body's material slots. In those tests the body and its materials are
// set up before the simulation runs, and a blocked or freed car is asserted before its lamps are
// judged.
struct DriverCase {
    const char* label;
    float brake;
    int gear;
    CarLampState lit;
};

class DriverLampsTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(DriverLampsTest, BrakeLampsWithThePedalReversingLampsInReverse) {
    const DriverCase& c = GetParam();
    EXPECT_EQ(lampsForDriver(c.brake, c.gear), c.lit);
}

// A pedal of 0.02 counts as a resting foot and 0.6 as braking, so the threshold lies between them.
// Only gear -1 lights the reversing lamp here; neutral, gear 0, does not.
INSTANTIATE_TEST_SUITE_P(Cases, DriverLampsTest,
                         ::testing::Values(DriverCase{"driving", 0, 2, {false, false}},
                                           DriverCase{"resting_foot", 0.02f, 1, {false, false}},
                                           DriverCase{"braking", 0.6f, 3, {true, false}},
                                           DriverCase{"neutral", 0, 0, {false, false}},
                                           DriverCase{"reversing", 0, -1, {false, true}},
                                           DriverCase{"braking_in_reverse", 1, -1, {true, true}}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(TrafficLampsTest, BrakeLampsWhileStandingOrSlowingNeverReversing) {
    // The speed comes first and the speed it is held against second: 8 of 8 is dark, 3 of 8 is
    // slowing and 0 of 8 is standing.
    EXPECT_EQ(lampsForTraffic(8, 8), (CarLampState{false, false}));
    EXPECT_EQ(lampsForTraffic(3, 8), (CarLampState{true, false}));
    EXPECT_EQ(lampsForTraffic(0, 8), (CarLampState{true, false}));
}

class CarLampsTest : public WorldTest {
  protected:
    // A car body with the seven car sub-meshes' materials, the lamps shared by name.
    MeshRenderer& body(AIMove& car) {
        // The renderer sits on a child of the car while CarLamps goes on the car itself, so the
        // component has to find the body below it.
        SceneObject& model = scene.createObject(car.gameObject().name() + "Model", &car.gameObject());
        auto& r = model.addComponent<MeshRenderer>();
        r.mesh = "cars/hatchback";
        // List order is slot order: BrakeLight lands in slot 1 and ReverseLight in slot 5.
        // Reordering the names would make the slot constants point at other materials.
        for (const char* m : {"Paint", "BrakeLight", "Glass", "Tyre", "Headlamp", "ReverseLight", "Lens"})
            r.materials.push_back(runtime.assets().get<Material>(m));
        car.gameObject().addComponent<CarLamps>();
        return r;
    }
    // Looks the slot up again on each call, so it sees a material that was swapped in after body()
    // returned.
    static bool glows(const MeshRenderer& r, std::size_t slot) {
        return r.materials[slot]->isKeywordEnabled("_EMISSION");
    }
};

TEST_F(CarLampsTest, AStandingAICarShowsItsBrakeLampsAndADrivingOneDoesNot) {
    AIMove& held = aiCar("Held", straightPath("Lane"), {0, kCarHeight, 0});
    AIMove& free =
        aiCar("Free", path("Other", {{20, kCarHeight, 0}, {20, kCarHeight, 400}}), {20, kCarHeight, 0});
    MeshRenderer& heldBody = body(held);
    MeshRenderer& freeBody = body(free);
    SceneObject& wall = box("Wall", "Traffic", {0, kCarHeight, 6}, {2, 1.5f, 0.5f}, false);
    // Kinematic, so the wall neither falls nor gets pushed away while the car waits behind it.
    wall.addComponent<Rigidbody>().isKinematic = true;
    simulate(1);

    ASSERT_TRUE(held.blocked());
    EXPECT_TRUE(glows(heldBody, CarLamps::kBrakeSlot));
    EXPECT_FALSE(glows(freeBody, CarLamps::kBrakeSlot));
    EXPECT_FALSE(glows(heldBody, CarLamps::kReversingSlot));
    // Both slots were filled with the same catalogue material, so different pointers mean each car
    // now has its own.
    EXPECT_NE(heldBody.materials[CarLamps::kBrakeSlot], freeBody.materials[CarLamps::kBrakeSlot]);
    EXPECT_FALSE(runtime.assets().get<Material>("BrakeLight")->isKeywordEnabled("_EMISSION"))
        << "the shared material stays as the catalogue made it";
    EXPECT_EQ(heldBody.materials[CarLamps::kBrakeSlot]->name(), "BrakeLight") << "drawn with the art's lamp";
    EXPECT_EQ(heldBody.materials[0], runtime.assets().get<Material>("Paint")) << "the paint stays shared";
}

// The lamps are only switched when what they show changes: they must still follow the car.
TEST_F(CarLampsTest, BrakeLampsGoOutWhenAHeldCarDrivesOn) {
    AIMove& held = aiCar("Held", straightPath("Lane"), {0, kCarHeight, 0});
    MeshRenderer& heldBody = body(held);
    SceneObject& wall = box("Wall", "Traffic", {0, kCarHeight, 6}, {2, 1.5f, 0.5f}, false);
    wall.addComponent<Rigidbody>().isKinematic = true;
    simulate(1);
    // The lamp must be lit first, or finding it dark later would prove nothing.
    ASSERT_TRUE(glows(heldBody, CarLamps::kBrakeSlot));

    wall.setActive(false);
    simulate(1);
    ASSERT_FALSE(held.blocked());
    EXPECT_FALSE(glows(heldBody, CarLamps::kBrakeSlot));
}

TEST_F(CarLampsTest, ACarWithoutTheCarSubMeshesIsLoggedAndLeftAlone) {
    AIMove& car = aiCar("Odd", straightPath(), {0, kCarHeight, 0});
    SceneObject& model = scene.createObject("OddModel", &car.gameObject());
    auto& r = model.addComponent<MeshRenderer>();
    r.materials.push_back(runtime.assets().get<Material>("BrakeLight"));
    car.gameObject().addComponent<CarLamps>();
    simulate(0.5);
    // One material instead of seven is the mismatch; the message carries the object's path so the
    // car can be found in the scene.
    EXPECT_TRUE(runtime.log().contains("/Odd: CarLamps finds no car body with 7 materials"));
    EXPECT_EQ(r.materials[0], runtime.assets().get<Material>("BrakeLight"));
}

}  // namespace
}  // namespace kerbside::testing

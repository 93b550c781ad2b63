// AI traffic cars on the real physics: what their five sensor rays see, how they drive,
// stop and drive on, arrive at waypoints, and leave at a "Destroyer" zone.

#include <string>
#include <vector>

#include "support/case_names.h"
#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// The sensor origins of a car at the origin facing +z: centre 4.19 ahead.
constexpr float kReachStart = 4.19f;

// Shared helpers for the traffic car tests. The sensor results are read by field name through
// field() and folded into one string, so a single comparison shows which rays reported a hit.
class AIMoveTest : public WorldTest {
  protected:
    // Gives one digit for each flag in the order Stop1 to Stop5, '1' where the ray reports
    // something that stops the car: "01000" means Stop2 alone.
    std::string flags(const AIMove& car) {
        std::string s;
        for (const char* f : {"Stop1", "Stop2", "Stop3", "Stop4", "Stop5"})
            s += field(car, f).get<bool>() ? '1' : '0';
        return s;
    }
    // Runs past the first scan (0.1 s after start-up).
    void pastFirstScan() { frames(7); }
};

TEST_F(AIMoveTest, DrivesAtEightFromTheSecondFrame) {
    AIMove& car = aiCar("Car", straightPath(), {0, kCarHeight, 0});
    frames(1);
    EXPECT_FLOAT_EQ(z(car), 0) << "the scene's speed of 0 serves the first frame";
    EXPECT_FLOAT_EQ(car.speed, 8);
    // The first frame added no distance, so these sixty frames alone must cover 8 units, a full
    // second at speed 8.
    frames(60);
    EXPECT_NEAR(z(car), 8, 1e-3);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-5);
}

// Both the tag and the name matter: a "PBox" named "PNo" lets the car through while one named
// "PYes" stops it. A trigger is a zone the car can drive into, otherwise the box is solid.
struct Obstacle {
    std::string tag;
    std::string name;
    bool trigger;
    float ahead;  // beyond the centre sensor origin, as the car starts
};

struct StopCase {
    const char* label;
    std::vector<Obstacle> obstacles;
    bool stops;
};

class WhatStopsACar : public AIMoveTest, public ::testing::WithParamInterface<StopCase> {};

// Places the boxes across the lane, lets the car make its first scan and checks the verdict, then
// its effect on the speed. Each box is 10 wide, so it also crosses the angled rays, which are only
// 2.78 off centre after 3 units.
TEST_P(WhatStopsACar, OnlyTheNearestHitTheSensorsSeeCounts) {
    const StopCase& c = GetParam();
    AIMove& car = aiCar("Car", straightPath(), {0, kCarHeight, 0});
    for (const Obstacle& o : c.obstacles)
        box(o.name, o.tag, {0, kCarHeight, kReachStart + o.ahead}, {10, 3, 0.2f}, o.trigger);
    // The car drives about 0.7 before its first scan.
    pastFirstScan();
    EXPECT_EQ(car.blocked(), c.stops);
    // blocked() reports what the scan found. The speed is read one frame later, when the car has
    // acted on it.
    frames(1);
    EXPECT_FLOAT_EQ(car.speed, c.stops ? 0 : 8);
}

// The distances allow for the drive before the scan: a box at 3 has its near face about 3 - 0.1 -
// 0.7 = 2.2 from the sensor, and the one at 6.5 is still about 5.7 away. In the pairs, the plain
// wall hides the traffic behind it, while a stop line, a green zone or a free crossing does not
// hide what follows.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, WhatStopsACar,
    ::testing::Values(
        StopCase{"traffic", {{"Traffic", "Van", false, 3}}, true},
        StopCase{"player", {{"Player", "Learner", false, 3}}, true},
        StopCase{"red_zone", {{"Red", "Light", true, 3}}, true},
        StopCase{"yellow_zone", {{"Yellow", "Light", true, 3}}, true},
        StopCase{"green_zone", {{"Green", "Light", true, 3}}, false},
        StopCase{"free_crossing", {{"PBox", "PNo", true, 3}}, false},
        StopCase{"one_on_crossing", {{"PBox", "PYes", true, 3}}, true},
        StopCase{"two_on_crossing", {{"PBox", "PYesYes", true, 3}}, true},
        StopCase{"plain_wall", {{"Untagged", "Wall", false, 3}}, false},
        StopCase{"beyond_reach", {{"Traffic", "Van", false, 6.5f}}, false},
        StopCase{
            "traffic_behind_a_wall", {{"Untagged", "Wall", false, 3}, {"Traffic", "Van", false, 4}}, false},
        StopCase{"traffic_behind_a_rule_zone",
                 {{"StopLine", "Zone", true, 1}, {"Traffic", "Van", false, 3}},
                 true},
        StopCase{"red_behind_a_green_zone", {{"Green", "Light", true, 1}, {"Red", "Light", true, 3}}, true},
        StopCase{"traffic_behind_a_free_crossing",
                 {{"PBox", "PNo", true, 1}, {"Traffic", "Van", false, 3}},
                 true}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// One block placed to meet a single ray, or none. For the angled rays the place is 3 units along
// the ray: 1.28 + 3 sin 30 = 2.78 sideways and 4.19 + 3 cos 30 = 6.788 ahead.
struct RayCase {
    const char* label;
    float yaw;          // of the car, degrees
    float sensorPlace;  // raises every origin
    Vec3 obstacle;      // in the car's frame: x right, y up from the origin, z ahead
    const char* flags;  // Stop1..Stop5
};

class SensorRays : public AIMoveTest, public ::testing::WithParamInterface<RayCase> {};

// A parked car (its only waypoint is where it stands) and one small "Traffic" block.
TEST_P(SensorRays, EachRayHasItsOriginAndDirection) {
    const RayCase& c = GetParam();
    const Vec3 at{0, kCarHeight, 0};
    AIMove& car = aiCar("Car", path("Stand", {at}), at, 0, c.yaw);
    car.sensorPlace = c.sensorPlace;
    // Turns the block's place with the car, so a case holds the same numbers at any yaw: at 90
    // degrees the offset (1.28, 0, 6.19) becomes (6.19, 0, -1.28) in the world.
    const Quat turn = math::angleAxis(c.yaw, math::kUp);
    // The block reaches only 0.15 to each side of its centre, far less than the 1.28 between the
    // centre ray and a corner ray, so a ray with a wrong origin or direction misses it or sets
    // another digit.
    box("Block", "Traffic", at + turn * c.obstacle, {0.3f, 0.3f, 0.3f}, false);
    pastFirstScan();
    EXPECT_EQ(flags(car), c.flags);
}

// The angled corner rays leave at 30 degrees: 3 units along one reaches 1.5 outward.
INSTANTIATE_TEST_SUITE_P(Geometry, SensorRays,
                         ::testing::Values(RayCase{"centre", 0, 0, {0, 0, 6.19f}, "10000"},
                                           RayCase{"right_corner", 0, 0, {1.28f, 0, 6.19f}, "01000"},
                                           RayCase{"right_angled", 0, 0, {2.78f, 0, 6.788f}, "00100"},
                                           RayCase{"left_corner", 0, 0, {-1.28f, 0, 6.19f}, "00010"},
                                           RayCase{"left_angled", 0, 0, {-2.78f, 0, 6.788f}, "00001"},
                                           RayCase{"beyond_reach", 0, 0, {0, 0, 9.5f}, "00000"},
                                           RayCase{"under_raised_rays", 0, 2, {0, 0, 6.19f}, "00000"},
                                           RayCase{"at_raised_rays", 0, 2, {0, 2, 6.19f}, "10000"},
                                           RayCase{"turned_right_corner", 90, 0, {1.28f, 0, 6.19f}, "01000"},
                                           RayCase{
                                               "turned_left_angled", -135, 0, {-2.78f, 0, 6.788f}, "00001"}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// Follows one stop and one restart frame by frame. The van waits 50 to the side until it is
// needed, so the car is first seen driving freely.
TEST_F(AIMoveTest, TrafficInReachStopsItAtTheNextScanAndItDrivesOnTheFrameAfterAClearOne) {
    AIMove& car = aiCar("Car", straightPath(), {0, kCarHeight, 0});
    SceneObject& van = box("Van", "Traffic", {50, kCarHeight, 0}, {2, 1.5f, 4.5f}, false);
    // Kinematic, so the van stays where the test puts it instead of falling or being pushed.
    van.addComponent<Rigidbody>().isKinematic = true;
    simulate(1);
    ASSERT_FALSE(car.blocked());

    // The van is 4.5 long, so adding half of that, 2.25, puts its near face exactly 3 beyond the
    // centre sensor's origin.
    van.transform().setPosition({0, kCarHeight, z(car) + kReachStart + 3 + 2.25f});
    // The moment of the next scan is not fixed here, only bounded: it must come within half a
    // second, with two frames to spare.
    ASSERT_TRUE(runUntil(0.5 + 2 * kFrame, [&] { return car.blocked(); }));
    // The resting place is taken one frame after the scan, when the stop has taken effect. From
    // there the position must match exactly, without any creep.
    frames(1);
    const Vec3 held = car.transform().position();
    simulate(1);
    EXPECT_EQ(car.transform().position(), held);
    EXPECT_FLOAT_EQ(car.speed, 0);
    EXPECT_FALSE(car.tyresRotating());
    EXPECT_NEAR(yaw(car.transform()), 0, 1e-3) << "it keeps facing its waypoint";

    van.transform().setPosition({50, kCarHeight, 0});
    ASSERT_TRUE(runUntil(0.5 + 2 * kFrame, [&] { return !car.blocked(); }));
    // On the frame where blocked() turns false the speed is already back at 8 but the position has
    // not changed. The first step, 8 * kFrame, comes with the next frame.
    EXPECT_EQ(car.transform().position(), held) << "the frame of the clear scan still stands";
    EXPECT_FLOAT_EQ(car.speed, 8);
    frames(1);
    EXPECT_NEAR(z(car) - held.z, 8 * kFrame, 1e-4) << "full speed at once on the next frame";
}

TEST_F(AIMoveTest, OnAOneWaypointPathItDrivesThereAndStays) {
    const Vec3 only{3, kCarHeight, 10};
    AIMove& car = aiCar("Car", path("Spot", {only}), {0, kCarHeight, 0}, 0);
    // The waypoint is about 10.4 away, roughly 1.3 s at speed 8, so most of the four seconds are
    // spent standing on it.
    simulate(4);
    EXPECT_LT(glm::length(car.transform().position() - only), 1e-4f);
    EXPECT_EQ(car.intAICounter, 0);
    const Quat parked = car.transform().rotation();
    simulate(1);
    // On the waypoint the direction to it has no length, and normalising such a vector would give
    // a rotation that is not a number. The check would catch that before the heading is compared.
    EXPECT_TRUE(math::finite(car.transform().rotation()));
    EXPECT_LT(glm::length(car.transform().forward() - parked * math::kForward), 1e-5f)
        << "a car on its waypoint keeps its heading";
}

// The offset is in world units, while the arrival radius is measured in the car's own scale.
struct ArrivalCase {
    const char* label;
    Vec3 waypoint;  // from the car
    float scale;    // of the car object
    bool reached;
};

class Arrival : public AIMoveTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The scene's speed of 0 holds the car still for the first frame, so the first arrival
// test is made from where it stands.
TEST_P(Arrival, IgnoresHeightAndCountsInTheCarsOwnUnits) {
    const ArrivalCase& c = GetParam();
    const Vec3 at{0, kCarHeight, 0};
    // The second waypoint lies far ahead, so the index moves to 1 only by reaching the first one.
    AIMove& car = aiCar("Car", path("Lane", {at + c.waypoint, {0, kCarHeight, 300}}), at, 0);
    car.transform().setLocalScale({c.scale, c.scale, c.scale});
    frames(1);
    EXPECT_EQ(car.intAICounter, c.reached ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Waypoints, Arrival,
                         ::testing::Values(ArrivalCase{"ten_above", {0.5f, 10, 0}, 1, true},
                                           ArrivalCase{"out_of_radius", {0, 0, 1.5f}, 1, false},
                                           ArrivalCase{"car_scaled_by_two", {0, 0, 1.5f}, 2, true},
                                           ArrivalCase{"beyond_twice_the_radius", {0, 0, 2.5f}, 2, false}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(AIMoveTest, ItLoopsItsPath) {
    AIMove& car = aiCar("Car", path("Loop", {{0, kCarHeight, 20}, {20, kCarHeight, 20}, {20, kCarHeight, 0}}),
                        {0, kCarHeight, 0}, 0);
    std::vector<int> seen{car.intAICounter};
    // Twenty seconds at speed 8 is about 160 units. The four index changes needed take about 88:
    // three sides of 20, then the diagonal of 28 back to the first waypoint.
    for (int i = 0; i < 60 * 20; ++i) {
        frames(1);
        if (car.intAICounter != seen.back()) seen.push_back(car.intAICounter);
    }
    // Must stop the test when it fails, because the next line reads five elements from the start
    // of the list.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(AIMoveTest, AtTheTimeScaleOfThePauseWindowEverythingRunsAHundredTimesSlower) {
    const Vec3 at{0, kCarHeight, 0};
    AIMove& car = aiCar("Car", straightPath(), at);
    SceneObject& tyre = scene.createObject("Tyre", &car.gameObject());
    car.gobjTyre1 = tyre.handle();
    runtime.setTimeScale(0.01);
    simulate(2);  // 0.02 s of game time
    // The car misses one scaled frame because its first frame runs at speed 0, hence 0.02 s less
    // kFrame / 100.
    EXPECT_NEAR(z(car), 8 * (0.02 - kFrame / 100), 1e-4);
    // The tyre turns at 500 degrees a second of game time, so 10 degrees here. Unlike the car it
    // loses no first frame: that would be 0.08 degrees, more than the tolerance.
    EXPECT_NEAR(math::angleBetween(tyre.transform().localRotation(), math::kIdentity), 500 * 0.02, 0.05);

    // The first scan falls 0.1 s of game time after start-up: 10 s of real time.
    box("Van", "Traffic", car.transform().position() + Vec3{0, 0, kReachStart + 2}, {2, 1.5f, 1}, false);
    // Brings the total to 9.5 s of real time, 0.095 s of game time and just short of the scan. The
    // second after it passes 0.1.
    simulate(7.5);
    EXPECT_FALSE(car.blocked());
    simulate(1);
    EXPECT_TRUE(car.blocked());
}

TEST_F(AIMoveTest, TheWheelsSpinAboutTheirAxlesOnlyWhileItDrives) {
    for (const bool six : {false, true}) {
        SCOPED_TRACE(six ? "six tyres" : "four tyres");
        // The two cars use separate lanes 20 apart, so neither comes into the other's sensors.
        AIMove& car = aiCar(six ? "Lorry" : "Car", straightPath(six ? "LorryLane" : "CarLane"),
                            {six ? 20.0f : 0.0f, kCarHeight, 0});
        car.sixTyres = six;
        std::vector<SceneObject*> tyres;
        Handle<SceneObject>* slots[] = {&car.gobjTyre1, &car.gobjTyre2, &car.gobjTyre3,
                                        &car.gobjTyre4, &car.gobjTyre5, &car.gobjTyre6};
        // Both cars get all six tyres, so the four-tyre car also shows that its fifth and sixth
        // are left alone.
        for (auto* slot : slots) {
            tyres.push_back(&scene.createObject("Tyre", &car.gameObject()));
            *slot = tyres.back()->handle();
        }
        // Six frames turn a wheel by 500 * 6 / 60 = 50 degrees. Staying below 90 keeps the angle
        // about x readable, as Euler angles fold over beyond that.
        frames(6);
        for (std::size_t i = 0; i < tyres.size(); ++i) {
            const Vec3 e = tyres[i]->transform().localEulerAngles();
            const float expected = (i < 4 || six) ? 500.0f * 6 * kFrame : 0;
            EXPECT_NEAR(e.x, expected, 1e-3) << "tyre " << i + 1;
            EXPECT_NEAR(e.y, 0, 1e-3);
        }
    }
}

TEST_F(AIMoveTest, AStandingCarsWheelsStandToo) {
    AIMove& car = aiCar("Car", straightPath(), {0, kCarHeight, 0});
    SceneObject& tyre = scene.createObject("Tyre", &car.gameObject());
    car.gobjTyre1 = tyre.handle();
    box("Van", "Traffic", {0, kCarHeight, kReachStart + 2}, {2, 1.5f, 1}, false);
    pastFirstScan();
    // The rotation to compare with is taken a frame after the scan, once the stop has reached the
    // wheels.
    frames(1);
    const Quat stopped = tyre.transform().localRotation();
    simulate(1);
    EXPECT_EQ(tyre.transform().localRotation(), stopped);
}

class Destroyer : public AIMoveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Destroyer, RemovesOnlyACarMarkedToBeDestroyed) {
    AIMove& car = aiCar("Car", straightPath(), {0, kCarHeight, 0});
    car.DestroyMe = GetParam();
    // Taken before the car drives, since the reference to it is no longer valid once its object is
    // destroyed. The handle can still be asked and then tests false.
    const Handle<SceneObject> carObject = car.gameObject().handle();
    zoneAcross("Destroyer", "Untagged", 12);
    // Enough for nearly 20 units at speed 8, well past the zone at 12 and the 15 checked below.
    simulate(2.5);
    if (GetParam()) {
        EXPECT_FALSE(carObject);
    } else {
        ASSERT_TRUE(carObject);
        EXPECT_GT(carObject->transform().position().z, 15) << "it drives on through the zone";
    }
}

INSTANTIATE_TEST_SUITE_P(DestroyMe, Destroyer, ::testing::Bool(), kerbside::testing::caseName);

TEST_F(AIMoveTest, AnIndexOutsideItsPathIsLoggedOnceAndTheCarHoldsStillWhileItsScansGoOn) {
    const Vec3 at{0, kCarHeight, 0};
    AIMove& car = aiCar("Car", straightPath(), at, 5);
    // Turned away from the lane, so that any steering towards a waypoint would show as a change of
    // heading.
    car.transform().setEulerAngles({0, 30, 0});
    const Quat heading = car.transform().rotation();
    simulate(1);
    EXPECT_EQ(car.transform().position(), at);
    EXPECT_EQ(car.transform().rotation(), heading);
    EXPECT_EQ(car.intAICounter, 5);
    // The bad index is met on frame after frame for a second, yet the message may appear only
    // once.
    EXPECT_EQ(runtime.log().count("waypoint index 5 is outside its path of 2 waypoints"), 1u);

    // Placed along the turned car's own forward direction, where its centre ray points. The 0.6 s
    // that follow leave time for another scan.
    box("Van", "Traffic", car.transform().position() + car.transform().forward() * (kReachStart + 2),
        {1, 1, 1}, false);
    simulate(0.6);
    EXPECT_TRUE(car.blocked());
}

TEST_F(AIMoveTest, SwitchedOffItHoldsItsPlaceAndWaypointAndDrivesOnWhenSwitchedOn) {
    AIMove& car =
        aiCar("Car", path("Loop", {{0, kCarHeight, 5}, {0, kCarHeight, 300}}), {0, kCarHeight, 0}, 0);
    // About 12 units of driving, past the first waypoint at 5, so the car is on index 1 when it is
    // switched off.
    simulate(1.5);
    ASSERT_EQ(car.intAICounter, 1);
    car.gameObject().setActive(false);
    const float held = z(car);
    simulate(1);
    EXPECT_FLOAT_EQ(z(car), held);
    car.gameObject().setActive(true);
    simulate(1);
    // Still 1: switching the object on again must not start the path over. A full second would
    // give 8 units, so asking for more than 7 leaves a few frames of slack.
    EXPECT_EQ(car.intAICounter, 1);
    EXPECT_GT(z(car), held + 7);
}

}  // namespace
}  // namespace kerbside::testing

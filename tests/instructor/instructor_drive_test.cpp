// The instructor on real physics, in the controller's compact scene with small roads of
// its own: a straight with a stop line, a signalled line, a right-hand bend into a bay,
// and a car standing in the lane. Each drive starts at the origin facing +z.

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/vehicle/vehicle_controller.h"
#include "instructor/instructor_driver.h"
#include "instructor/register_instructor.h"
#include "rules/rules_scene.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;

json lane(const std::string& id, const std::vector<Vec3>& points, const std::vector<std::string>& next = {},
          int speedLimit = 0) {
    json children = json::array();
    for (std::size_t i = 0; i < points.size(); ++i)
        children.push_back({{"name", "W" + std::to_string(i)}, {"position", {points[i].x, 0, points[i].z}}});
    json refs = json::array();
    for (const std::string& n : next) refs.push_back("#" + n);
    return {
        {"id", id},
        {"name", id},
        {"components", {{{"type", "RoadLane"}, {"fields", {{"next", refs}, {"speedLimit", speedLimit}}}}}},
        {"children", children}};
}

json zoneJson(const std::string& id, const std::string& tag, Vec3 at, Vec3 size, bool active = true,
              json more = json::array()) {
    json components = {
        {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {size.x, size.y, size.z}}}}}};
    for (const json& c : more) components.push_back(c);
    return {{"id", id},
            {"name", id},
            {"tag", tag},
            {"active", active},
            {"position", {at.x, 1, at.z}},
            {"components", components}};
}

// A route: checkpoints at the given places (across the road) and the bay.
json route(const std::vector<Vec3>& checkpoints, Vec3 bay, json town) {
    json refs = json::array();
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        const std::string id = "CP_" + std::to_string(i);
        town.push_back(zoneJson(id, "Untagged", checkpoints[i], {12, 4, 3}, i == 0, {{{"type", "ICP"}}}));
        refs.push_back("#" + id);
    }
    town.push_back(zoneJson("ParkingArea", "Parking", bay, {4, 3, 7}, false));
    town.push_back(
        {{"id", "Route"},
         {"name", "Route"},
         {"components",
          {{{"type", "CheckpointSystem"}, {"fields", {{"CP", refs}, {"ParkingArea", "#ParkingArea"}}}}}}});
    return town;
}

class InstructorDrive : public RulesTest {
  protected:
    InstructorDrive() { registerInstructorTypes(runtime.types()); }

    MyGameManager& start(json town) {
        RulesSceneOptions options;
        options.extraObjects = std::move(town);
        MyGameManager& m = loadLevel(0, options);
        instructor = handleOf(m.PlayerCar->addComponent<Instructor>());
        return m;
    }
    // Game seconds until the instructor is done (or `seconds` have passed), checking
    // `each` after every tenth of a second.
    LessonOutcome drive(
        double seconds, const std::function<void()>& each = [] {}) {
        for (double t = 0; t < seconds && instructor->outcome() == LessonOutcome::Driving; t += 0.1) {
            simulate(0.1);
            each();
        }
        return instructor->outcome();
    }
    float along() { return manager->PlayerCar->transform().position().z; }
    float speed() { return manager->PlayerCarScript->speed(); }

    Handle<Instructor> instructor;
};

TEST_F(InstructorDrive, StandsAtTheStopLineAndParksInTheBay) {
    MyGameManager& m = start(route({{0, 0, 60}}, {0, 0, 100},
                                   json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}}),
                                                zoneJson("StopLine", "Stop", {0, 0, 30}, {6, 3, 4})})));
    bool stoodAtTheLine = false;
    ASSERT_EQ(
        drive(120,
              [&] { stoodAtTheLine = stoodAtTheLine || (std::abs(along() - 30) < 2 && speed() < 0.5f); }),
        LessonOutcome::Completed)
        << instructor->reason();
    EXPECT_TRUE(stoodAtTheLine);
    EXPECT_TRUE(shown("Completewindow"));
    EXPECT_FALSE(shown("StopVarFine"));
    EXPECT_TRUE(instructor->fines().empty());
    EXPECT_NEAR(along(), 100, 2.5) << "in the bay";
    EXPECT_FALSE(m.engineOn) << "switched off";
    EXPECT_TRUE(m.seatbelton);
    EXPECT_EQ(runtime.prefs().getInt("0"), 1);
}

TEST_F(InstructorDrive, WaitsAtTheRedLightAndGoesOnTheGreen) {
    start(route({{0, 0, 70}}, {0, 0, 100},
                json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}}),
                             zoneJson("Red", "Red", {0, 0, 40}, {6, 3, 3}),
                             zoneJson("Yellow", "Yellow", {0, 0, 40}, {6, 3, 3}, false),
                             zoneJson("Green", "Green", {0, 0, 40}, {6, 3, 3}, false)})));
    // Red for 15 s, a second of yellow, then green for good.
    double clock = 0;
    float waitedAt = 0;
    ASSERT_EQ(drive(120,
                    [&] {
                        clock += 0.1;
                        object("Red").setActive(clock < 15);
                        object("Yellow").setActive(clock >= 15 && clock < 16);
                        object("Green").setActive(clock >= 16);
                        if (clock > 13 && clock < 14) waitedAt = along();
                    }),
              LessonOutcome::Completed)
        << instructor->reason();
    EXPECT_LT(waitedAt, 40 - 1.5f - 2.0f) << "stood before the light's zone";
    EXPECT_GT(waitedAt, 30) << "drove up to it";
    EXPECT_FALSE(shown("RedLight"));
    EXPECT_TRUE(instructor->fines().empty());
}

TEST_F(InstructorDrive, SignalsTheTurnIntoTheBendAndIsRewarded) {
    // North, a right turn of radius 5 onto a road east, the bay on it.
    std::vector<Vec3> bend;
    for (int a = 0; a <= 6; ++a) {
        const float t = glm::radians(15.0f * a);
        bend.push_back({5 - 5 * std::cos(t), 0, 40 + 5 * std::sin(t)});
    }
    MyGameManager& m =
        start(route({{0, 0, 25}}, {40, 0, 45},
                    json::array({lane("North", {{0, 0, -5}, {0, 0, 40}}, {"Bend"}),
                                 lane("Bend", bend, {"East"}), lane("East", {{5, 0, 45}, {80, 0, 45}})})));
    // The bay lies along the road east.
    object("ParkingArea").transform().setRotation(math::fromEuler({0, 90, 0}));
    bool rightOn = false;
    std::int32_t scoreBeforeParking = 0;
    ASSERT_EQ(drive(120,
                    [&] {
                        rightOn = rightOn || m.RightON;
                        if (!shown("Completewindow")) scoreBeforeParking = m.CurrentCash;
                    }),
              LessonOutcome::Completed)
        << instructor->reason();
    EXPECT_TRUE(rightOn) << "signalled before the turn";
    EXPECT_FALSE(m.RightON) << "the turn cancelled it";
    EXPECT_EQ(scoreBeforeParking, 250 + 100) << "the belt, and the indicator used through the turn";
    EXPECT_TRUE(instructor->fines().empty());
}

TEST_F(InstructorDrive, LeavesTheLaneForABayAtAnAngle) {
    // A bay by the right kerb, turned 30 degrees from the road, its mouth toward it.
    start(route({{0, 0, 25}}, {6, 0, 60}, json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}})})));
    object("ParkingArea").transform().setRotation(math::fromEuler({0, 30, 0}));
    ASSERT_EQ(drive(120), LessonOutcome::Completed) << instructor->reason();
    const Transform& car = manager->PlayerCar->transform();
    EXPECT_NEAR(car.position().x, 6, 1.5);
    EXPECT_NEAR(car.position().z, 60, 2.5);
    EXPECT_NEAR(car.eulerAngles().y, 30, 10) << "stands along the bay";
    EXPECT_TRUE(instructor->fines().empty());
}

TEST_F(InstructorDrive, KeepsUnderItsLanesLimitAndTheSignsThatLowerIt) {
    // The lane's road is a 30 road; a sign at 60 says 30 too, and the rules hear it there.
    start(route({{0, 0, 90}}, {0, 0, 140},
                json::array({lane("Slow", {{0, 0, -5}, {0, 0, 170}}, {}, 30),
                             zoneJson("SpeedLimit30", "30", {0, 0, 60}, {12, 3, 2})})));
    float fastest = 0;
    ASSERT_EQ(drive(120, [&] { fastest = std::max(fastest, speed()); }), LessonOutcome::Completed)
        << instructor->reason();
    EXPECT_GT(fastest, 20);
    EXPECT_LE(fastest, 30);
    EXPECT_FALSE(shown("OverSpeeding"));
}

TEST_F(InstructorDrive, RollsOverTheYieldLineSlowly) {
    MyGameManager& m = start(route({{0, 0, 70}}, {0, 0, 100},
                                   json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}}),
                                                zoneJson("YieldLine", "Yield", {0, 0, 40}, {6, 3, 4})})));
    float fastestOverTheLine = 0;
    std::int32_t scoreBeforeParking = 0;
    ASSERT_EQ(drive(120,
                    [&] {
                        if (std::abs(along() - 40) < 4)
                            fastestOverTheLine = std::max(fastestOverTheLine, speed());
                        if (!shown("Completewindow")) scoreBeforeParking = m.CurrentCash;
                    }),
              LessonOutcome::Completed)
        << instructor->reason();
    EXPECT_GT(fastestOverTheLine, 5) << "it did not stop";
    EXPECT_LE(fastestOverTheLine, 20);
    EXPECT_EQ(scoreBeforeParking, 250 + 100) << "the belt and the yield";
    EXPECT_TRUE(instructor->fines().empty());
}

TEST_F(InstructorDrive, WaitsWhileSomebodyIsOnTheCrossing) {
    start(route({{0, 0, 70}}, {0, 0, 100},
                json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}}),
                             zoneJson("Crossing", "PBox", {0, 0, 45}, {12, 3, 4})})));
    // Somebody walks over it for the first 20 s; the box's name says so.
    double clock = 0;
    float waitedAt = 0;
    ASSERT_EQ(drive(120,
                    [&] {
                        clock += 0.1;
                        object("Crossing").setName(clock < 20 ? "PYes" : "PNo");
                        if (clock > 18 && clock < 19) waitedAt = along();
                    }),
              LessonOutcome::Completed)
        << instructor->reason();
    EXPECT_LT(waitedAt, 45 - 2 - 2.0f) << "stood before the crossing";
    EXPECT_GT(waitedAt, 35);
    EXPECT_TRUE(instructor->fines().empty()) << "never drove onto the occupied crossing";
}

// A zebra 12 wide whose middle is 3 left of the lane, and a walker on its line at `x`
// facing along it. One that `walks` paces over it as the town's walkers do: it heads for
// a point 2 beyond either kerb and turns round a little short of it. Any other stands
// where the test puts it.
json walkedZebra(float x, bool goingRight, bool walks) {
    const auto point = [](const std::string& name, float at) {
        return json{{"name", name}, {"position", {at, 0.9, 45}}};
    };
    json path = {
        {"id", "walk"}, {"name", "Walk"}, {"children", json::array({point("P0", 5), point("P1", -11)})}};
    json components = json::array();
    components.push_back({{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}});
    components.push_back({{"type", "CapsuleCollider"}, {"fields", {{"radius", 0.3}, {"height", 1.8}}}});
    if (walks) {
        components.push_back(
            {{"type", "Pedestrians"},
             {"fields",
              {{"PathGroup", "#walk"}, {"intAICounter", goingRight ? 0 : 1}, {"distFrompath", 0.5}}}});
        components.push_back({{"type", "WalkForward"}, {"fields", {{"speed", 1}}}});
    } else {
        components.push_back({{"type", "Pedestrians"}});
    }
    json walker = {{"id", "walker"},
                   {"name", "Walker"},
                   {"position", {x, 0.9, 45}},
                   {"rotation", {0, goingRight ? 90 : -90, 0}},
                   {"components", components}};
    return json::array({path, walker, lane("Straight", {{0, 0, -5}, {0, 0, 130}}),
                        zoneJson("PNo", "PBox", {-3, 0, 45}, {12, 3, 4})});
}

TEST_F(InstructorDrive, NeverComesOntoAZebraAsAWalkerStepsOn) {
    // Anyone on the box as the car's nose comes in is a fine, however far from its lane:
    // the walker turning at the far kerb too. Whatever the walker's pace over it as the
    // car comes up, the car is never fined and gets over.
    for (const float x : {-9.5f, -7.0f, -4.5f, -2.0f, 0.5f, 3.0f})
        for (const bool goingRight : {false, true}) {
            SCOPED_TRACE("walker from x " + std::to_string(x) +
                         (goingRight ? " going right" : " going left"));
            start(route({{0, 0, 70}}, {0, 0, 100}, walkedZebra(x, goingRight, true)));
            ASSERT_EQ(drive(150), LessonOutcome::Completed) << instructor->reason();
            EXPECT_TRUE(instructor->fines().empty()) << instructor->fines().front().zone;
        }
}

TEST_F(InstructorDrive, WaitsForAWalkerJustOffTheFarKerbWhoMayStepBackOn) {
    // The walker stands off the far kerb, 10 from the car's lane, and walks back over at
    // 1 m/s once the car's nose is this near the box.
    for (const float near : {25.0f, 15.0f, 8.0f}) {
        SCOPED_TRACE("steps back on at " + std::to_string(near) + " m");
        start(route({{0, 0, 70}}, {0, 0, 100}, walkedZebra(-10, true, false)));
        float x = -10;
        ASSERT_EQ(drive(150,
                        [&] {
                            if (x > -10 || 43 - (along() + 2) < near) x = std::min(x + 0.1f, 7.0f);
                            object("walker").transform().setPosition({x, 0.9, 45});
                        }),
                  LessonOutcome::Completed)
            << instructor->reason();
        EXPECT_TRUE(instructor->fines().empty()) << "came onto the box as the walker stepped back on";
    }
}

TEST_F(InstructorDrive, NamesTheCarItWaitedBehindForAMinute) {
    json town = json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}})});
    town.push_back({{"name", "Parked"},
                    {"tag", "Traffic"},
                    {"position", {0, 1, 50}},
                    {"components",
                     {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
                      {{"type", "BoxCollider"}, {"fields", {{"size", {1.8, 1.5, 4.2}}}}}}}});
    start(route({{0, 0, 70}}, {0, 0, 100}, town));
    ASSERT_EQ(drive(200), LessonOutcome::GaveUp);
    EXPECT_THAT(instructor->reason(), ::testing::HasSubstr("waiting for a car in front (Parked) for 60 s"));
    EXPECT_LT(along(), 50 - 2.1f - 2.0f) << "kept its distance";
    EXPECT_EQ(manager->damageValue, 2) << "no accident";
}

TEST_F(InstructorDrive, SaysSoWhenTheRouteCannotBeDriven) {
    // The only road leads through a no-entry zone.
    start(route({{0, 0, 60}}, {0, 0, 100},
                json::array({lane("Straight", {{0, 0, -5}, {0, 0, 130}}),
                             zoneJson("NoEntry", "DoNotEnter", {0, 0, 40}, {12, 3, 3})})));
    ASSERT_EQ(drive(5), LessonOutcome::GaveUp);
    EXPECT_THAT(instructor->reason(), ::testing::HasSubstr("route not connected"));
    EXPECT_THAT(instructor->reason(), ::testing::HasSubstr("CP_0"));
}

}  // namespace
}  // namespace kerbside::testing

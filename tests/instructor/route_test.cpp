// The instructor's planning without physics: the shortest way over a lane graph that
// keeps out of forbidden zones, the route's turns and the zones it passes, and the
// speeds it chooses.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "instructor/lane_graph.h"
#include "instructor/road_ahead.h"
#include "instructor/route_plan.h"
#include "instructor/speed_plan.h"
#include "instructor/u_turns.h"
#include "support/case_names.h"
#include "support/headless.h"
#include "world/world_fixture.h"

namespace kerbside::testing {
namespace {

ZoneBox box(Vec3 centre, Vec3 size) {
    return {centre, Quat{1, 0, 0, 0}, size * 0.5f};
}

// A square block driven clockwise: lanes 0 (north along x = 0), 1 (east along z = 100),
// 2 (south along x = 100) and 3 (west along z = 0) in a loop, and lane 4 straight on
// from the end of lane 0 north to (0, 200).
std::vector<LanePath> block() {
    return {
        {{{0, 0, 0}, {0, 0, 100}}, {1, 4}},  {{{0, 0, 100}, {100, 0, 100}}, {2}},
        {{{100, 0, 100}, {100, 0, 0}}, {3}}, {{{100, 0, 0}, {0, 0, 0}}, {0}},
        {{{0, 0, 100}, {0, 0, 200}}, {}},
    };
}

TEST(LanePlanning, JoinsTheLaneThatRunsTheCarsWay) {
    const LaneGraph lanes = LaneGraph::fromLanes(block());
    const int north = lanes.entry({0.5f, 0, 10}, {0, 0, 1});
    ASSERT_GE(north, 0);
    EXPECT_GT(lanes.node(north).direction.z, 0.9f);
    // Facing south on the west side: no lane runs that way there.
    EXPECT_EQ(lanes.entry({0.5f, 0, 10}, {0, 0, -1}), -1);
    EXPECT_EQ(lanes.entry({50, 0, 50}, {0, 0, 1}), -1) << "nothing within reach";
}

TEST(LanePlanning, TakesTheShortestWayAndKeepsOutOfForbiddenZones) {
    const LaneGraph lanes = LaneGraph::fromLanes(block());
    const std::vector<RouteGoal> goal = {{"Bay", box({100, 1, 50}, {4, 3, 6})}};
    const Route direct = planRoute(lanes, {0, 0, 2}, {0, 0, 1}, goal, {});
    ASSERT_TRUE(direct.error.empty()) << direct.error;
    EXPECT_NEAR(direct.points.back().x, 100, 0.01);
    EXPECT_NEAR(direct.points.back().z, 50, 1.0) << "ends nearest the middle of the bay";

    // The north-east corner forbidden: no other way reaches the east side.
    const Route blocked = planRoute(lanes, {0, 0, 2}, {0, 0, 1}, goal, {box({50, 1, 100}, {3, 3, 12})});
    EXPECT_THAT(blocked.error, ::testing::StartsWith("route not connected: no lane leads from (0, "));
    EXPECT_THAT(blocked.error, ::testing::EndsWith(" to Bay at (100, 50) without a forbidden zone"));
}

TEST(LanePlanning, PassesEveryCheckpointInTurn) {
    const LaneGraph lanes = LaneGraph::fromLanes(block());
    // Round the block to the west side's checkpoint, then on up the cut.
    const std::vector<RouteGoal> goals = {{"Checkpoint0", box({100, 1, 50}, {12, 3, 3})},
                                          {"Checkpoint1", box({0, 1, 50}, {12, 3, 3})},
                                          {"Bay", box({0, 1, 150}, {4, 3, 7})}};
    const Route route = planRoute(lanes, {0, 0, 60}, {0, 0, 1}, goals, {});
    ASSERT_TRUE(route.error.empty()) << route.error;
    float length = 0;
    for (std::size_t i = 1; i < route.points.size(); ++i)
        length += glm::length(route.points[i] - route.points[i - 1]);
    EXPECT_NEAR(length, 40 + 100 + 100 + 100 + 150, 2.0) << "once round the block, then north to the bay";
}

TEST(LanePlanning, ATownWithoutLanesIsNotConnected) {
    const Route route =
        planRoute(LaneGraph{}, {0, 0, 0}, {0, 0, 1}, {{"Bay", box({0, 1, 10}, {4, 3, 7})}}, {});
    EXPECT_EQ(route.error, "route not connected: the town has no lanes to drive on");
}

class RoadAheadTest : public WorldTest {
  protected:
    SceneObject& zone(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        return box(name, tag, at, size, true);
    }
};

TEST_F(RoadAheadTest, FindsTheTurnsAndWhichWayTheyGo) {
    // North, a right turn to the east, then a left turn back to the north.
    std::vector<Vec3> route;
    for (int z = 0; z <= 20; ++z) route.push_back({0, 0, static_cast<float>(z)});
    for (int a = 1; a <= 9; ++a) {
        const float t = glm::radians(10.0f * a);
        route.push_back({5 - 5 * std::cos(t), 0, 20 + 5 * std::sin(t)});
    }
    for (int x = 6; x <= 30; ++x) route.push_back({static_cast<float>(x), 0, 25});
    for (int a = 1; a <= 9; ++a) {
        const float t = glm::radians(10.0f * a);
        route.push_back({30 + 5 * std::sin(t), 0, 30 - 5 * std::cos(t)});
    }
    for (int z = 31; z <= 50; ++z) route.push_back({35, 0, static_cast<float>(z)});
    const RoadAhead road(route, scene);
    ASSERT_EQ(road.turns().size(), 2u);
    EXPECT_EQ(road.turns()[0].side, 1);
    EXPECT_EQ(road.turns()[1].side, -1);
    EXPECT_LT(road.turns()[0].from, road.turns()[1].from);
    EXPECT_LT(road.tightestRadius(22, 26), 6);
    EXPECT_GT(road.tightestRadius(0, 15), 1000) << "the straight";
}

TEST_F(RoadAheadTest, ReadsEachPassThroughTheZonesOnTheRoute) {
    zone("StopLine", "Stop", {0, 1, 30}, {6, 3, 4});
    zone("YieldLine", "Yield", {0, 1, 60}, {6, 3, 4});
    zone("SpeedLimit30", "30", {0, 1, 80}, {12, 3, 2});
    zone("Elsewhere", "Stop", {50, 1, 30}, {6, 3, 4});
    zone("Lamp", "Red", {0, 1, 45}, {6, 3, 3}).setActive(false);
    zone("Lamp", "Green", {0, 1, 45}, {6, 3, 3});
    frames(1);
    // Up the road and back down it: the stop line is passed twice.
    std::vector<Vec3> route;
    for (int z = 0; z <= 100; ++z) route.push_back({0, 0, static_cast<float>(z)});
    for (int z = 100; z >= 0; --z) route.push_back({1, 0, static_cast<float>(z)});
    const RoadAhead road(route, scene);
    ASSERT_EQ(road.stops().size(), 2u);
    EXPECT_NEAR(road.stops()[0].from, 28, 0.01);
    EXPECT_NEAR(road.stops()[0].to, 32, 0.01);
    EXPECT_EQ(road.stops()[0].name, "StopLine");
    EXPECT_GT(road.stops()[1].from, 100);
    EXPECT_EQ(road.yields().size(), 2u);
    ASSERT_EQ(road.speedSigns().size(), 2u);
    EXPECT_EQ(road.speedSigns()[0].limit, 30);
    ASSERT_EQ(road.signals().size(), 2u) << "one light, passed twice; its red and green zones together";
    EXPECT_EQ(road.signals()[0].zones.size(), 2u);
    EXPECT_EQ(litColour(road.signals()[0]), "green");
}

struct PaceCase {
    int limit;
    float pace;
};

class PaceTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(PaceTest, StaysUnderTheLimitInForce) {
    EXPECT_FLOAT_EQ(paceFor(GetParam().limit), GetParam().pace);
}

INSTANTIATE_TEST_SUITE_P(Limits, PaceTest,
                         ::testing::Values(PaceCase{0, kCruiseKmh}, PaceCase{1000, kCruiseKmh},
                                           PaceCase{30, 25}, PaceCase{40, 35}, PaceCase{50, kCruiseKmh},
                                           PaceCase{100, kCruiseKmh}),
                         [](const auto& info) { return "limit" + std::to_string(info.param.limit); });

TEST(SpeedPlan, BrakesGentlyToStandAtThePlace) {
    EXPECT_FLOAT_EQ(speedToStopIn(0), 0);
    EXPECT_FLOAT_EQ(speedToStopIn(-3), 0) << "past the place: stand";
    // v^2 = 2 a d: from 36 km/h (10 m/s) a 2 m/s^2 brake needs 25 m.
    EXPECT_NEAR(speedToStopIn(25), 36, 0.01);
    EXPECT_NEAR(speedToSlowTo(12, 0), 12, 0.01);
    EXPECT_GT(speedToSlowTo(12, 10), speedToStopIn(10));
    EXPECT_FLOAT_EQ(speedForRadius(0.5f), kSlowestTurnKmh) << "never too slow for the indicator check";
    EXPECT_GT(speedForRadius(50), speedForRadius(5));
}
}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

TEST(LanePlanning, TurnsBackOnlyWhereASignAllowsIt) {
    // A two-lane road: north along x = 3, south along x = -3, both ending at z = 100.
    const std::vector<LanePath> road = {{{{3, 0, 0}, {3, 0, 100}}, {}}, {{{-3, 0, 100}, {-3, 0, 0}}, {}}};
    const std::vector<RouteGoal> goal = {{"Bay", box({-3, 1, 10}, {4, 3, 7})}};
    LaneGraph lanes = LaneGraph::fromLanes(road);
    EXPECT_FALSE(planRoute(lanes, {3, 0, 5}, {0, 0, 1}, goal, {}).error.empty())
        << "no way back without the sign";

    ASSERT_EQ(addUTurns(lanes, {box({-3, 1, 50}, {6, 3, 3})}), 1);
    const Route route = planRoute(lanes, {3, 0, 5}, {0, 0, 1}, goal, {});
    ASSERT_TRUE(route.error.empty()) << route.error;
    float furthest = 0, widest = 0;
    for (const Vec3& p : route.points) {
        furthest = std::max(furthest, p.z);
        widest = std::max(widest, std::abs(p.x));
    }
    EXPECT_GT(furthest, 62) << "turns beyond the sign, so that it drives through its zone";
    EXPECT_LT(widest, 5) << "within a 12-wide road";
}
}  // namespace
}  // namespace kerbside::testing

namespace kerbside::testing {
namespace {

TEST(LanePlanning, DrivesIntoABayBesideTheLaneNoseFirst) {
    // A bay beside the lane, turned 30 degrees from it, its mouth toward the lane.
    const std::vector<LanePath> road = {{{{0, 0, 0}, {0, 0, 100}}, {}}};
    const Quat turned = math::fromEuler({0, 30, 0});
    const ZoneBox bay{{6, 1, 50}, turned, {1.8f, 1.5f, 3.2f}};
    const Route route =
        planRoute(LaneGraph::fromLanes(road), {0, 0, 2}, {0, 0, 1}, {{"AngleParking", bay}}, {});
    ASSERT_TRUE(route.error.empty()) << route.error;
    EXPECT_NEAR(route.points.back().x, 6, 0.01);
    EXPECT_NEAR(route.points.back().z, 50, 0.01);
    // The last stretch runs along the bay.
    const Vec3 last = glm::normalize(route.points.back() - route.points[route.points.size() - 2]);
    EXPECT_GT(glm::dot(last, turned * Vec3{0, 0, 1}), 0.95f);
}

TEST(LanePlanning, EntersACarParkBayFromTheLaneIntoTheGate) {
    // A dead end at a car park's gate: the lane in (east side, northward) ends at the
    // gate, the lane out (west side) starts there; the bay lies beyond, nearer the lane
    // out's first point, which no lane leads to.
    const std::vector<LanePath> gate = {{{{3, 0, 0}, {3, 0, 100}}, {}}, {{{-3, 0, 100}, {-3, 0, 0}}, {}}};
    const ZoneBox bay{{-12, 1, 130}, math::fromEuler({0, 45, 0}), {1.8f, 1.5f, 3.2f}};
    const Route route =
        planRoute(LaneGraph::fromLanes(gate), {3, 0, 2}, {0, 0, 1}, {{"AngleParking", bay}}, {});
    ASSERT_TRUE(route.error.empty()) << route.error;
    EXPECT_NEAR(route.points.back().x, -12, 0.01);
    EXPECT_NEAR(route.points.back().z, 130, 0.01);
    for (const Vec3& p : route.points) EXPECT_GE(p.z, 0) << "never back along the lane out";
}

}  // namespace
}  // namespace kerbside::testing

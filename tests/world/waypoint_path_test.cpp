// Waypoint paths: which objects are the waypoints and in what order, the arrival test,
// and the drawing PathO gives the scene's authors.

#include <string>
#include <vector>

#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// Checks the waypoint functions on small scenes: which objects a path group yields, when a mover
// counts as having arrived, how it turns, and what the path drawing contains. Collected handles
// are turned into names, so one comparison covers both membership and order. The arrival cases run
// as a parameterised suite on top of the same fixture, each with its own mover at the origin.
class WaypointPathTest : public WorldTest {
  protected:
    static std::vector<std::string> names(const std::vector<Handle<SceneObject>>& waypoints) {
        std::vector<std::string> out;
        for (const auto& w : waypoints) out.push_back(nameOf(w));
        return out;
    }
};

TEST_F(WaypointPathTest, WaypointsAreTheActiveDescendantsDepthFirst) {
    SceneObject& group = scene.createObject("Group");
    SceneObject& a = scene.createObject("A", &group);
    scene.createObject("A1", &a);
    scene.createObject("A2", &a);
    SceneObject& off = scene.createObject("Off", &group);
    scene.createObject("UnderOff", &off);
    // UnderOff keeps its own active flag, yet it must drop out because its parent is off. A test
    // of the object's own flag alone would let it through.
    off.setActive(false);
    scene.createObject("B", &group);
    // A is a waypoint as well as the parent of two, and comes before them; the group itself is not
    // in the list.
    EXPECT_EQ(names(collectWaypoints(&group)), (std::vector<std::string>{"A", "A1", "A2", "B"}));
    EXPECT_TRUE(collectWaypoints(nullptr).empty());
    group.setActive(false);
    EXPECT_TRUE(collectWaypoints(&group).empty());
}

TEST_F(WaypointPathTest, AnAIMoveCollectsItsPathAtStartUp) {
    SceneObject& lane = path("Lane", {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    AIMove& car = aiCar("Car", lane, {0, 0, 0}, 0);
    // Adding the component and setting PathGroup collects nothing; the list is filled during the
    // first frame, so code that needs it must run after that.
    EXPECT_TRUE(car.transformsWayPoints.empty());
    frames(1);
    EXPECT_EQ(names(car.transformsWayPoints), (std::vector<std::string>{"Lane/0", "Lane/1", "Lane/2"}));
    EXPECT_TRUE(car.isInvoking("Sensors"));
}

// The radius is 1 for all cases, measured after dividing by the mover's scale. At scale 2, a
// target 1.9 away counts as 0.95 and is reached, while 2.1 counts as 1.05 and is not; at scale
// 0.5, 0.6 counts as 1.2. Exactly 1 still counts as reached.
struct ReachCase {
    const char* label;
    Vec3 target;  // world, the mover at the origin
    float scale;
    float yaw;
    bool reached;
};

class Reached : public WaypointPathTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reached, HeightNeverCountsAndDistanceIsInTheMoversUnits) {
    const ReachCase& c = GetParam();
    SceneObject& mover = scene.createObject("Mover");
    mover.transform().setLocalScale({c.scale, c.scale, c.scale});
    mover.transform().setEulerAngles({0, c.yaw, 0});
    EXPECT_EQ(reachedWaypoint(mover.transform(), c.target, 1), c.reached);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reached,
                         ::testing::Values(ReachCase{"on_it", {0, 0, 0}, 1, 0, true},
                                           ReachCase{"at_the_radius", {0, 0, 1}, 1, 0, true},
                                           ReachCase{"just_outside", {0, 0, 1.01f}, 1, 0, false},
                                           ReachCase{"ten_above", {0.6f, 10, 0.6f}, 1, 0, true},
                                           ReachCase{"ten_below", {0.6f, -10, 0.6f}, 1, 0, true},
                                           ReachCase{"scaled_by_two", {0, 0, 1.9f}, 2, 0, true},
                                           ReachCase{"scaled_by_two_too_far", {2.1f, 0, 0}, 2, 30, false},
                                           ReachCase{"scaled_by_half", {0, 0, 0.6f}, 0.5f, 0, false}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(WaypointPathTest, TurningKeepsTheMoverUprightAndNeverMakesANaN) {
    SceneObject& mover = scene.createObject("Mover");
    // The target is almost overhead, so aiming straight at it would pitch the mover up; x and z
    // staying at 0 shows that only the heading turns.
    turnTowardWaypoint(mover.transform(), {0, 50, 1}, 0.25f);
    const Vec3 e = mover.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-4);
    EXPECT_NEAR(e.z, 0, 1e-4);
    mover.transform().setEulerAngles({0, 70, 0});
    // A target at the mover's own position gives no direction to normalise, so the old heading of
    // 70 must survive.
    turnTowardWaypoint(mover.transform(), mover.transform().position(), 0.25f);
    EXPECT_NEAR(mover.transform().eulerAngles().y, 70, 1e-3);
    // Once height is ignored, this target also leaves a zero-length direction, although the points
    // are 10 apart.
    turnTowardWaypoint(mover.transform(), {0, 10, 0}, 0.25f);  // straight above
    EXPECT_TRUE(math::finite(mover.transform().rotation()));
}

TEST_F(WaypointPathTest, PathODrawsLinesBetweenWaypointsAndSpheresFromTheSecondOn) {
    SceneObject& lane = path("Lane", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    auto& drawn = lane.addComponent<PathO>();
    EXPECT_EQ(drawn.RayColor, (Color{1, 1, 1, 1}));
    drawn.RayColor = {1, 0, 0, 1};
    const PathDrawing d = drawn.draw();
    EXPECT_EQ(drawn.path.size(), 3u);
    EXPECT_EQ(d.color, drawn.RayColor);
    using Line = std::pair<Vec3, Vec3>;
    // Three waypoints give two lines, since the path is drawn open.
    EXPECT_EQ(d.lines, (std::vector<Line>{{{0, 0, 0}, {0, 0, 10}}, {{0, 0, 10}, {10, 0, 10}}}))
        << "no line back from the last to the first";
    // The first waypoint, at the origin, gets no sphere, so there are as many spheres as lines.
    EXPECT_EQ(d.spheres, (std::vector<Vec3>{{0, 0, 10}, {10, 0, 10}}));
}

}  // namespace
}  // namespace kerbside::testing

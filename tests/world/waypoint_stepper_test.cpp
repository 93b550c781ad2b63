// One frame along a path, the step AI cars and walkers share: the outcome of each frame
// round a loop, what moves and what turns, and where the follower's own work runs.

#include <string>
#include <vector>

#include "world/waypoint_stepper.h"
#include "world_fixture.h"

namespace kerbside::testing {
namespace {

class WaypointStepperTest : public WorldTest {
  protected:
    // A follower of a three-waypoint loop along +x whose arrival radius is 0.5; the
    // component only names it in the log.
    WaypointStepperTest()
        : owner(scene.createObject("Follower").addComponent<Pedestrians>()),
          waypoints(collectWaypoints(&path("Loop", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}))) {}

    WaypointFollower follower(Transform& mover, Transform& turned) {
        return {owner, waypoints, index, 0.5f, mover, turned, fault};
    }
    WaypointFollower follower() { return follower(owner.transform(), owner.transform()); }

    Pedestrians& owner;
    std::vector<Handle<SceneObject>> waypoints;
    int index = 0;
    FaultReport fault;
};

TEST_F(WaypointStepperTest, RoundTheLoopAndBackToTheFirstWaypoint) {
    struct Frame {
        int index;
        float x;  // where the follower stands
        WaypointStep step;
        int indexAfter;
    };
    const Frame frames[] = {
        {0, 0.2f, WaypointStep::Reached, 1}, {1, 3, WaypointStep::OnTheWay, 1},
        {1, 9.6f, WaypointStep::Reached, 2}, {2, 19.9f, WaypointStep::Lapped, 0},
        {3, 20, WaypointStep::OffPath, 3},   {-1, 0, WaypointStep::OffPath, -1},
    };
    for (const Frame& f : frames) {
        index = f.index;
        owner.transform().setPosition({f.x, 0, 0});
        bool ranBetween = false;
        EXPECT_EQ(stepAlongPath(follower(), std::nullopt, 1.0f / 60, [&] { ranBetween = true; }), f.step)
            << "index " << f.index << " at x " << f.x;
        EXPECT_EQ(index, f.indexAfter);
        EXPECT_EQ(ranBetween, f.step != WaypointStep::OffPath);
    }
    EXPECT_EQ(runtime.log().count("outside its path"), 1) << "each fault once until the path is usable again";
}

TEST_F(WaypointStepperTest, MovesTheMoverButTurnsTheTurnedAndLeavesAStillMoverUntouched) {
    SceneObject& head = scene.createObject("Head");
    index = 1;
    const std::uint64_t before = owner.transform().version();
    stepAlongPath(follower(owner.transform(), head.transform()), std::nullopt, 1.0f / 60);
    EXPECT_EQ(owner.transform().version(), before) << "a mover its legs carry is never re-placed";
    EXPECT_GT(yaw(head.transform()), 0.5f) << "the head turns toward +x";

    stepAlongPath(follower(owner.transform(), head.transform()), 4.0f, 1.0f / 60);
    EXPECT_EQ(owner.transform().position(), (Vec3{4, 0, 0}));
    EXPECT_NEAR(yaw(owner.transform()), 0, 1e-4) << "only the turned transform turns";
}

TEST_F(WaypointStepperTest, TheFollowersOwnWorkRunsAfterTheMoveAndBeforeTheArrivalTest) {
    index = 1;
    Vec3 seenThere;
    const WaypointStep step = stepAlongPath(follower(), 2.0f, 1.0f / 60, [&] {
        seenThere = owner.transform().position();
        owner.transform().setPosition({10, 0, 0});
    });
    EXPECT_EQ(seenThere, (Vec3{2, 0, 0}));
    EXPECT_EQ(step, WaypointStep::Reached);
    EXPECT_EQ(index, 2);
}

}  // namespace
}  // namespace kerbside::testing

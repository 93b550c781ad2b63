// The checkpoint chain driven by the vehicle package's car through real trigger
// volumes, and the arrow that points at the current goal.

#include <string>
#include <vector>

#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// Runs a chain of checkpoints from trigger to arrow. A car entering an ICP volume makes it report
// to the CheckpointSystem, which hides that checkpoint, shows the next goal and hands it to the
// arrow as Target; lookAtDest then turns toward it. Tests build the chain first, run a step so the
// components start, and then put the learner's car into one goal after another. ArrowTest leaves
// the chain out and sets Target directly, to measure how the arrow turns.
class CheckpointsTest : public WorldTest {
  protected:
    // Three checkpoints round the arrow's post, each 4 x 3 x 4, then the parking area.
    // Only the first is shown, as a level starts.
    void buildChain() {
        SceneObject& chain = scene.createObject("Chain");
        checkpoints = &chain.addComponent<CheckpointSystem>();
        const Vec3 places[] = {{0, 1.5f, 30}, {30, 1.5f, 30}, {30, 1.5f, -30}};
        for (int i = 0; i < 3; ++i) {
            SceneObject& cp = box("CP" + std::to_string(i), "Untagged", places[i], {4, 3, 4}, true);
            cp.addComponent<ICP>();
            // Only index 0 starts active; the other two must be switched on by the chain as it
            // advances.
            cp.setActive(i == 0);
            checkpoints->CP.push_back(cp.handle());
        }
        parking = &box("Parking", "Untagged", {-30, 1.5f, -30}, {6, 3, 6}, true);
        parking->setActive(false);
        // The parking area is kept apart from CP, so a current index of 3, equal to the number of
        // checkpoints, means that the parking area is the goal.
        checkpoints->ParkingArea = parking->handle();
        SceneObject& post = scene.createObject("Arrow");
        arrow = &post.addComponent<lookAtDest>();
        checkpoints->pointingArrow = handleOf(*arrow);
        // Starts at z = -60, outside every box of the chain, so nothing is triggered before the
        // first driveInto.
        learner = &hatchback("Learner", {0, 0.25f, -60});
    }

    // The learner's car put down inside `goal`, for a few fixed steps.
    void driveInto(const SceneObject& goal) {
        // The goals are centred 1.5 up, so lowering by 1 puts the car at height 0.5, inside a
        // volume that reaches from 0 to 3.
        learner->transform().setPosition(goal.transform().position() - Vec3{0, 1, 0});
        // The overlap is noticed by the physics, not by the move itself, so a few steps must pass
        // before any result is read.
        steps(3);
    }
    SceneObject& cp(int i) { return *checkpoints->CP[static_cast<std::size_t>(i)]; }

    CheckpointSystem* checkpoints = nullptr;
    SceneObject* parking = nullptr;
    lookAtDest* arrow = nullptr;
    VehicleController* learner = nullptr;
};

TEST_F(CheckpointsTest, TheCarLeadsThroughThreeCheckpointsToTheParkingArea) {
    buildChain();
    // The arrow is given no target in buildChain; the first step is what points it at CP0.
    steps(1);
    EXPECT_EQ(nameOf(arrow->Target), "CP0");

    const char* next[] = {"CP1", "CP2", "Parking"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("checkpoint " + std::to_string(i));
        driveInto(cp(i));
        EXPECT_FALSE(cp(i).activeSelf());
        // For i = 0 the index becomes 1 and the arrow takes CP1; after i = 2 it is 3 and the arrow
        // takes Parking.
        EXPECT_EQ(checkpoints->currentCheckpoint(), i + 1);
        EXPECT_EQ(nameOf(arrow->Target), next[i]);
        const SceneObject& shown = *arrow->Target;
        EXPECT_TRUE(shown.activeSelf());
        steps(100);
        Vec3 toGoal = shown.transform().position() - arrow->transform().position();
        // Goal centres lie 1.5 above the arrow, so the height is dropped and only the heading is
        // compared.
        toGoal.y = 0;
        EXPECT_LT(math::angleBetween(arrow->transform().forward(), toGoal), 0.5f) << "the arrow turned to it";
    }
    EXPECT_TRUE(parking->activeSelf());
    EXPECT_TRUE(arrow->gameObject().activeSelf());
}

TEST_F(CheckpointsTest, ACheckpointWithDisableArrowAlsoSwitchesTheArrowOff) {
    buildChain();
    // The flag is on the middle checkpoint, so passing CP0 must leave the arrow on and only CP1
    // may switch it off.
    cp(1).getComponent<ICP>()->DisableArrow = true;
    steps(1);
    driveInto(cp(0));
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    driveInto(cp(1));
    EXPECT_EQ(checkpoints->currentCheckpoint(), 2);
    // Switching the arrow off does not stop the chain: the target still moves on and CP2 is still
    // shown.
    EXPECT_EQ(nameOf(arrow->Target), "CP2");
    EXPECT_TRUE(cp(2).activeSelf());
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

TEST_F(CheckpointsTest, OnlyThePlayersCarCounts) {
    buildChain();
    AIMove& car =
        aiCar("Car", path("Lane", {{0, kCarHeight, 0}, {0, kCarHeight, 100}}), {0, kCarHeight, 20}, 1);
    Pedestrians& w = walker("Walker", path("Walk", {{-10, 0, 30}, {10, 0, 30}}), {-10, 0, 30}, true);
    simulate(3);
    // CP0 covers z from 28 to 32 and x from -2 to 2, so z beyond 40 and x beyond 3 prove that both
    // went right through it. Without these two checks an unchanged index could just mean that
    // nobody arrived.
    ASSERT_GT(z(car), 40) << "the AI car drove through the checkpoint";
    ASSERT_GT(w.transform().position().x, 3) << "and so did the walker";
    EXPECT_EQ(checkpoints->currentCheckpoint(), 0);
    EXPECT_TRUE(cp(0).activeSelf());
    EXPECT_EQ(nameOf(arrow->Target), "CP0");
}

TEST_F(CheckpointsTest, AReportAfterTheParkingAreaIsShownChangesNothing) {
    buildChain();
    SceneObject& late = box("Late", "Untagged", {-30, 1.5f, 30}, {4, 3, 4}, true);
    // This checkpoint is not in the CP list but can still report. DisableArrow is set so that a
    // report handled by mistake would show up as an arrow switched off.
    late.addComponent<ICP>().DisableArrow = true;
    steps(1);
    for (int i = 0; i < 3; ++i) driveInto(cp(i));
    ASSERT_EQ(checkpoints->currentCheckpoint(), 3);
    driveInto(late);
    EXPECT_EQ(checkpoints->currentCheckpoint(), 3);
    EXPECT_EQ(nameOf(arrow->Target), "Parking");
    EXPECT_TRUE(parking->activeSelf());
    EXPECT_TRUE(arrow->gameObject().activeSelf()) << "the DisableArrow step is skipped too";
}

TEST_F(CheckpointsTest, ACheckpointWithNoChainToReportToIsLoggedAndIgnored) {
    SceneObject& lone = box("Lone", "Untagged", {0, 1.5f, 0}, {4, 3, 4}, true);
    lone.addComponent<ICP>();
    learner = &hatchback("Learner", {0, 0.25f, -60});
    steps(1);
    // The missing chain is already logged after the first step, before any car touches the box.
    EXPECT_TRUE(logged("has no active CheckpointSystem"));
    driveInto(lone);
    EXPECT_TRUE(lone.activeSelf());
}

class ArrowTest : public WorldTest {
  protected:
    // Each call makes its own goal and links it by handle, so two arrows in one test don't share a
    // target although the objects have the same names.
    lookAtDest& arrowAt(const Vec3& position, const Vec3& goal, bool smooth) {
        SceneObject& goalObject = scene.createObject("Goal");
        goalObject.transform().setPosition(goal);
        auto& a = scene.createObject("Arrow").addComponent<lookAtDest>();
        a.transform().setPosition(position);
        a.smooth = smooth;
        a.Target = goalObject.handle();
        return a;
    }
};

TEST_F(ArrowTest, TheSmoothArrowStaysLevelAndTheSnappingOneTilts) {
    lookAtDest& smooth = arrowAt({0, 10, 0}, {10, 0, 10}, true);
    lookAtDest& snapping = arrowAt({100, 10, 0}, {110, 0, 10}, false);
    frames(1);
    // Both arrows have the same offset to their goals, (10, -10, 10), so this one direction serves
    // for the snapping arrow, and its level part (1, 0, 1) for the smooth one.
    const Vec3 straightAt = glm::normalize(Vec3{10, -10, 10});
    EXPECT_LT(math::angleBetween(snapping.transform().forward(), straightAt), 0.01f) << "at once";
    simulate(3);
    EXPECT_LT(math::angleBetween(smooth.transform().forward(), Vec3{1, 0, 1}), 0.01f);
    EXPECT_NEAR(smooth.transform().forward().y, 0, 1e-5);
    EXPECT_LT(math::angleBetween(snapping.transform().forward(), straightAt), 0.01f);
}

TEST_F(ArrowTest, TheSmoothArrowClosesSixTimesDtOfTheAngleEachFrame) {
    // The second scale shows that the turn follows scaled game time: at 0.01 the arrow may close
    // only a hundredth of the angle.
    for (const double scale : {1.0, 0.01}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        runtime.setTimeScale(scale);
        lookAtDest& a = arrowAt({0, 0, 0}, {10, 0, 0}, true);
        frames(1);
        // The arrow starts facing +z with the goal along +x, 90 degrees away. With a frame of 1/60
        // s it closes 90 * 6 / 60 = 9 degrees at scale 1 and 0.09 at scale 0.01.
        const float closed = 90 - math::angleBetween(a.transform().forward(), Vec3{1, 0, 0});
        EXPECT_NEAR(closed, 90 * 6 * kFrame * scale, 0.002);
        runtime.destroy(a.gameObject());
    }
}

struct StillCase {
    const char* label;
    Vec3 goal;  // from the arrow
    bool smooth;
};

class ArrowKeepsItsHeading : public ArrowTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(ArrowKeepsItsHeading, WhenTheGoalGivesNoDirection) {
    lookAtDest& a = arrowAt({5, 5, 5}, Vec3{5, 5, 5} + GetParam().goal, GetParam().smooth);
    // A heading of 40 degrees, not the default one, so that a reset to no rotation would be
    // noticed.
    a.transform().setEulerAngles({0, 40, 0});
    const Quat before = a.transform().rotation();
    simulate(1);
    // Normalising a zero-length direction would give NaN, which would spoil the rotation for good.
    EXPECT_TRUE(math::finite(a.transform().rotation()));
    // A snapping arrow with its goal straight below does have a direction, down, so it may turn;
    // for that case only a finite rotation is required.
    if (GetParam().smooth || glm::length(GetParam().goal) == 0) {
        EXPECT_LT(glm::length(a.transform().forward() - before * math::kForward), 1e-5f);
        EXPECT_LT(glm::length(a.transform().up() - before * math::kUp), 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Goals, ArrowKeepsItsHeading,
                         ::testing::Values(StillCase{"smooth_goal_straight_below", {0, -3, 0}, true},
                                           StillCase{"smooth_goal_at_the_arrow", {0, 0, 0}, true},
                                           StillCase{"snapping_goal_at_the_arrow", {0, 0, 0}, false},
                                           StillCase{"snapping_goal_straight_below", {0, -3, 0}, false}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(ArrowTest, WithNoTargetOrADestroyedOneNothingHappens) {
    lookAtDest& a = arrowAt({0, 0, 0}, {10, 0, 0}, true);
    runtime.destroy(*a.Target);
    frames(1);  // the goal goes at the end of this frame
    ASSERT_FALSE(a.Target);
    // Recorded after the frame in which the goal was still there, since the arrow could turn
    // during that frame.
    const Quat before = a.transform().rotation();
    simulate(1);
    EXPECT_EQ(a.transform().rotation(), before);

    // The second case is an empty handle, as opposed to one whose object has been destroyed.
    a.Target = {};
    a.transform().setEulerAngles({0, 40, 0});
    simulate(1);
    EXPECT_NEAR(a.transform().eulerAngles().y, 40, 1e-4);
}

}  // namespace
}  // namespace kerbside::testing

// Walkers on the real physics: kinematic bodies that step onto and off crossing boxes,
// ghost cars that walk and restart their lap, and walkers that only turn unless
// WalkForward moves them.

#include <string>
#include <vector>

#include "engine/engine.h"
#include "world_fixture.h"

namespace kerbside::testing {
namespace {

// Runs walkers through the real physics and reads the outcome from three places: the walker's
// position, its waypoint index and the name of the crossing box. The box's name is its state: PNo,
// PYes and PYesYes stand for none, one, and two or more walkers, and it changes as they step on
// and off. Pedestrians steers toward the waypoint at intAICounter, while forward motion comes from
// its own walking mode or from a WalkForward beside it. The last cases call the crossing_box
// functions directly, without walkers.
class PedestriansTest : public WorldTest {
  protected:
    // A crossing box at the origin, 2 wide along x.
    SceneObject& crossingBox() { return box("PNo", "PBox", {0, 1, 0}, {2, 2, 4}, true); }
    // A route along +x at walking height, from x = -10 to x = 10.
    SceneObject& crossingRoute() { return path("Crossing", {{10, 0, 0}, {-10, 0, 0}}); }

    // Runs `seconds` and returns every name the box had, in order, without repeats.
    std::vector<std::string> namesOver(const SceneObject& box, double seconds) {
        // Starting with the current name means that an untouched box returns exactly one entry.
        // Names are sampled once a frame, so a change undone within the same frame would not be
        // seen.
        std::vector<std::string> seen{box.name()};
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            frames(1);
            if (box.name() != seen.back()) seen.push_back(box.name());
        }
        return seen;
    }
};

TEST_F(PedestriansTest, TwoWalkersRaiseAndLowerTheBoxAsTheyCrossIt) {
    SceneObject& box = crossingBox();
    SceneObject& route = crossingRoute();
    // Ann and Bob walk one unit apart over a box two units wide, so both are on it at once: Ann
    // on, Bob on, Ann off, Bob off gives the five names.
    walker("Ann", route, {-6, 0, 0}, true);
    walker("Bob", route, {-7, 0, 0}, true);
    EXPECT_EQ(namesOver(box, 3.5), (std::vector<std::string>{"PNo", "PYes", "PYesYes", "PYes", "PNo"}));
}

TEST_F(PedestriansTest, OnlyCrossingBoxesChangeTheirNames) {
    // Same name and size as the crossing box, but tagged Red: the tag decides, not the name.
    SceneObject& lightZone = box("PNo", "Red", {0, 1, 0}, {2, 2, 4}, true);
    walker("Ann", crossingRoute(), {-6, 0, 0}, true);
    EXPECT_EQ(namesOver(lightZone, 3), (std::vector<std::string>{"PNo"}));
}

TEST_F(PedestriansTest, AGhostCarRestartsItsLapInTheFrameItReachesItsLastWaypoint) {
    SceneObject& town = scene.createObject("Town");
    town.transform().setPosition({100, 0, 0});
    SceneObject& route = path("Route", {{0, 0, 20}, {0, 0, 10}});
    Pedestrians& ghost = walker("Ghost", route, {0, 0, 10.2f}, true);
    ghost.gameObject().transform().setParent(&town.transform());
    // Waypoint 1 is the last one, at z = 10, and the ghost starts 0.2 from it, so a single frame
    // is enough to arrive.
    ghost.intAICounter = 1;
    // The restart point is local to the parent: the town stands at x = 100, so a local x of -100
    // is 0 in the world.
    ghost.xvalue = -100;
    ghost.yvalue = 0;
    ghost.zvalue = 30;
    frames(1);
    EXPECT_EQ(ghost.intAICounter, 0);
    EXPECT_EQ(ghost.transform().localPosition(), (Vec3{-100, 0, 30})) << "placed in its parent's coordinates";
    EXPECT_EQ(ghost.transform().position(), (Vec3{0, 0, 30}));
    simulate(1);
    EXPECT_NEAR(ghost.transform().position().z, 25, 1e-3) << "walking at 5 toward waypoint 0";
}

TEST_F(PedestriansTest, AWalkerWithNoForwardMotionOnlyTurns) {
    Pedestrians& w = walker("Idle", path("Route", {{10, 0, 0}, {10, 0, 10}}), {0, 0, 0}, false);
    simulate(5);
    EXPECT_EQ(w.transform().position(), (Vec3{0, 0, 0}));
    // It never gets to its waypoint, so the index must not advance either.
    EXPECT_EQ(w.intAICounter, 0);
    EXPECT_NEAR(yaw(w.transform()), 90, 0.1) << "facing its waypoint, upright";
    EXPECT_NEAR(w.transform().eulerAngles().x, 0, 1e-3);
}

TEST_F(PedestriansTest, WalkForwardMakesAWalkerWalkItsLoop) {
    SceneObject& route = path("Block", {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}});
    Pedestrians& w = walker("Walker", route, {0, 0, 0}, false);
    // WalkForward supplies the motion and Pedestrians only the heading, so both are needed to
    // follow the route.
    w.gameObject().addComponent<WalkForward>().speed = 1.4f;
    std::vector<int> seen{w.intAICounter};
    // The loop is 4 x 10 = 40 units and 40 s at 1.4 covers 56, which leaves room for wide turns at
    // the corners.
    for (int i = 0; i < 60 * 40; ++i) {
        frames(1);
        if (w.intAICounter != seen.back()) seen.push_back(w.intAICounter);
    }
    // Must be an assert: the next line takes begin() + 5, which would run past the end of a
    // shorter list.
    ASSERT_GE(seen.size(), 5u) << "it walked round the block";
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 5), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_NEAR(w.transform().position().y, 0, 1e-4);
}

TEST_F(PedestriansTest, WalkForwardRefusesABadSpeed) {
    Pedestrians& w = walker("Walker", path("Route", {{0, 0, 10}}), {0, 0, 0}, false);
    w.gameObject().addComponent<WalkForward>().speed = -2;
    simulate(1);
    EXPECT_EQ(w.transform().position(), (Vec3{0, 0, 0}));
    // A whole second of frames yields one message, not one per frame.
    EXPECT_EQ(runtime.log().count("walking speed -2"), 1u);
}

class LeavingTheBox : public PedestriansTest, public ::testing::WithParamInterface<bool> {};

// Switched off or destroyed, a walker drops out of the physics world without an exit
// event; the box must not stay occupied for good.
TEST_P(LeavingTheBox, AWalkerTakenAwayOnABoxLeavesIt) {
    SceneObject& box = crossingBox();
    // The only waypoint is where Ann already stands, and Bob is half a unit away, so both stay on
    // the box.
    SceneObject& route = path("Stand", {{0, 0, 0}});
    Pedestrians& ann = walker("Ann", route, {0, 0, 0}, true);
    walker("Bob", route, {0.5f, 0, 0}, true);
    frames(3);
    ASSERT_EQ(box.name(), "PYesYes");
    if (GetParam())
        runtime.destroy(ann.gameObject());
    else
        ann.gameObject().setActive(false);
    frames(2);
    EXPECT_EQ(box.name(), "PYes");
    // Only the switched-off walker can come back; after destruction the reference to it must not
    // be used.
    if (!GetParam()) {
        ann.gameObject().setActive(true);
        frames(3);
        EXPECT_EQ(box.name(), "PYesYes") << "back on the box, counted again";
    }
}

INSTANTIATE_TEST_SUITE_P(SwitchedOffOrDestroyed, LeavingTheBox, ::testing::Bool(),
                         [](const auto& testCase) { return testCase.param ? "destroyed" : "switched_off"; });

TEST_F(PedestriansTest, AnIndexOutsideItsPathDoesNothing) {
    Pedestrians& w = walker("Lost", path("Route", {{0, 0, 10}}), {0, 0, 0}, true);
    w.intAICounter = -1;
    simulate(1);
    EXPECT_EQ(w.transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(w.intAICounter, -1);
    EXPECT_EQ(runtime.log().count("waypoint index -1 is outside its path of 1 waypoints"), 1u);
}

// Both results start from the same name: `onto` is not the input for `off`.
struct BoxCase {
    const char* before;
    const char* onto;
    const char* off;
};

class CrossingBoxNames : public ::testing::TestWithParam<BoxCase> {};

TEST_P(CrossingBoxNames, CountUpAndDownSaturatingAtTwo) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    Scene& scene = runtime.scenes().createScene("boxes");
    SceneObject& box = scene.createObject(GetParam().before);
    box.setTag("PBox");
    crossing_box::stepOnto(box);
    EXPECT_EQ(box.name(), GetParam().onto);
    // The name is set back because stepOnto may have changed it, and stepOff has to start from the
    // case's own state.
    box.setName(GetParam().before);
    crossing_box::stepOff(box);
    EXPECT_EQ(box.name(), GetParam().off);
}

// The ends hold: PYesYes stays on another step on, PNo stays on a step off, and a name outside the
// three states is left as it is.
INSTANTIATE_TEST_SUITE_P(States, CrossingBoxNames,
                         ::testing::Values(BoxCase{"PNo", "PYes", "PNo"}, BoxCase{"PYes", "PYesYes", "PNo"},
                                           BoxCase{"PYesYes", "PYesYes", "PYes"},
                                           BoxCase{"Crossing", "Crossing", "Crossing"}),
                         [](const auto& testCase) { return std::string(testCase.param.before); });

}  // namespace
}  // namespace kerbside::testing

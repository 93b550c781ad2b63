// The engine's axes and Euler convention, and poses through the hierarchy.

#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Pins down the rotation convention and the way a world pose is worked out from the parents above
// it. The math tests turn Euler angles in degrees into quaternions and compare the axes they
// rotate. The transform tests build small trees in a headless scene, change an ancestor and read a
// descendant, so that a pose which failed to follow shows up. The order of reads and writes
// matters there: a read before a change puts the child in the state that the change has to mark.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MathTest, PositiveTurnAboutYMovesForwardTowardRight) {
    expectNear(math::fromEuler({0, 90, 0}) * math::kForward, math::kRight);
    expectNear(math::fromEuler({90, 0, 0}) * math::kForward, {0, -1, 0});  // pitch down
    expectNear(math::fromEuler({0, 0, 90}) * math::kRight, math::kUp);
}

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
    const Vec3 e{30, 45, 60};
    // Quaternion products act from right to left, so the 60 degrees about forward come first, then
    // 30 about right, then 45 about up. Swapping two factors would give another rotation.
    const Quat expected = math::angleAxis(45, math::kUp) * math::angleAxis(30, math::kRight) *
                          math::angleAxis(60, math::kForward);
    EXPECT_NEAR(math::angleBetween(math::fromEuler(e), expected), 0, 1e-3);
}

TEST(MathTest, EulerRoundTripsInto0To360) {
    const Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 170, 350}, {0, 359, 0}, {45, 0, 0}};
    for (const Vec3& e : cases) {
        const Vec3 back = math::toEuler(math::fromEuler(e));
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
        // The angles that come back may differ from those put in, so the two rotations are
        // compared by the angle between them.
        EXPECT_NEAR(math::angleBetween(math::fromEuler(back), math::fromEuler(e)), 0, 1e-2)
            << e.x << "," << e.y << "," << e.z;
    }
    expectNear(math::toEuler(math::fromEuler({-10, -20, -30})), {350, 340, 330}, 1e-2f);
}

TEST(MathTest, LookRotationTowardNothingKeepsTheCurrentRotation) {
    const Quat current = math::fromEuler({0, 30, 0});
    // A zero vector has no direction to turn toward, so the third argument comes back unchanged,
    // which is why the comparison is exact.
    const Quat kept = math::lookRotation({0, 0, 0}, math::kUp, current);
    EXPECT_EQ(kept, current);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(math::lookRotation({nan, 0, 1}, math::kUp, current), current);
    expectNear(math::lookRotation({1, 0, 0}, math::kUp, current) * math::kForward, math::kRight);
    // Straight up: still a valid rotation pointing up.
    const Quat up = math::lookRotation({0, 5, 0}, math::kUp, current);
    EXPECT_TRUE(math::finite(up));
    expectNear(up * math::kForward, math::kUp);
}

class TransformTest : public HeadlessTest {};

TEST_F(TransformTest, WorldPoseFollowsParents) {
    auto& parent = scene.createObject("P");
    auto& child = scene.createObject("C", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0), then
    // moved by the parent's 10 to give 12. Moving first would scale the 10 as well.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), math::kRight);
    expectNear(child.transform().lossyScale(), {2, 2, 2});

    parent.transform().setPosition({0, 0, 0});  // children follow a moved parent
    expectNear(child.transform().position(), {2, 0, 0});
    expectNear(child.transform().inverseTransformPoint(child.transform().transformPoint({1, 2, 3})),
               {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    auto& a = scene.createObject("A");
    auto& b = scene.createObject("B");
    a.transform().setPosition({5, 0, 0});
    a.transform().setEulerAngles({0, 90, 0});
    b.transform().setPosition({1, 2, 3});
    // With no second argument the world pose is kept, so the local pose has to be worked out again
    // against a parent that is moved and turned.
    b.transform().setParent(&a.transform());
    expectNear(b.transform().position(), {1, 2, 3});
    EXPECT_NEAR(b.transform().eulerAngles().y, 0, 1e-3);

    auto& c = scene.createObject("C");
    c.transform().setLocalPosition({1, 0, 0});
    // Passing false keeps the local values instead: (1, 0, 0) turned 90 degrees about y is (0, 0,
    // -1), and the parent's 5 makes it (5, 0, -1).
    c.transform().setParent(&a.transform(), false);
    expectNear(c.transform().localPosition(), {1, 0, 0});
    expectNear(c.transform().position(), {5, 0, -1});
}

TEST_F(TransformTest, VersionMovesOnWhenAParentMoves) {
    auto& parent = scene.createObject("P");
    auto& child = scene.createObject("C", &parent);
    // The value is discarded; the read brings the child up to date, so that the first parent move
    // below has something to mark.
    child.transform().position();
    const auto seen = child.transform().version();
    parent.transform().setPosition({1, 0, 0});
    // This move comes while the child is still unread, and must not be lost because the child was
    // marked already.
    parent.transform().setPosition({2, 0, 0});
    EXPECT_NE(child.transform().version(), seen);
    EXPECT_EQ(child.transform().position(), Vec3(2, 0, 0));
    const auto after = child.transform().version();
    child.transform().position();
    EXPECT_EQ(child.transform().version(), after) << "reading does not move it on";
}

// A change marks only the children read since their last change; these are the ways a
// child can be read, moved between parents or removed between two changes above it.
TEST_F(TransformTest, ChildrenReadBetweenChangesFollowEveryMoveAbove) {
    auto& root = scene.createObject("Root");
    auto& middle = scene.createObject("Middle", &root);
    auto& leaf = scene.createObject("Leaf", &middle);
    auto& gone = scene.createObject("Gone", &root);
    auto& sibling = scene.createObject("Sibling", &root);
    auto& other = scene.createObject("Other");
    leaf.transform().position();  // the whole chain read once
    root.transform().setPosition({1, 0, 0});
    root.transform().setPosition({2, 0, 0});  // a second change before anyone reads
    EXPECT_EQ(leaf.transform().position(), Vec3(2, 0, 0)) << "a grandchild follows";

    // Both are read so that they count as up to date when one of them goes away.
    gone.transform().position();
    sibling.transform().position();
    runtime.destroy(gone);
    frames(1);
    root.transform().setPosition({3, 0, 0});
    EXPECT_EQ(sibling.transform().position(), Vec3(3, 0, 0)) << "a removed child is not counted";

    other.transform().setPosition({0, 0, 10});
    // Passing false keeps the sibling's local position of zero, so from here its world position
    // equals that of its new parent.
    sibling.transform().setParent(&other.transform(), false);
    sibling.transform().position();
    root.transform().setPosition({4, 0, 0});
    other.transform().setPosition({0, 0, 20});
    EXPECT_EQ(sibling.transform().position(), Vec3(0, 0, 20)) << "it follows its new parent only";
    EXPECT_EQ(leaf.transform().position(), Vec3(4, 0, 0));
}

TEST_F(TransformTest, ParentingUnderAnOwnDescendantIsRefused) {
    auto& a = scene.createObject("A");
    auto& b = scene.createObject("B", &a);
    // Accepting this would close a loop of a under b under a, and a walk up the parents would have
    // no end.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(logged("cannot become a child of its own descendant"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentSwitchesOff) {
    auto& off = scene.createObject("Off");
    off.setActive(false);
    auto& o = scene.createObject("O");
    o.addComponent<Recorder>();
    frames(1);
    o.transform().setParent(&off.transform());
    EXPECT_FALSE(o.activeInHierarchy());
    EXPECT_EQ(journal().back(), "O.onDisable");
}

TEST_F(TransformTest, NonFiniteValuesNeverReachAPose) {
    auto& o = scene.createObject("O");
    o.transform().setPosition({1, 2, 3});
    const float inf = std::numeric_limits<float>::infinity();
    o.transform().setPosition({inf, 0, 0});
    // The whole vector is refused, not just its infinite x: y and z keep 2 and 3 instead of
    // becoming 0.
    expectNear(o.transform().position(), {1, 2, 3});
    o.transform().lookAt(o.transform().position());  // a target it stands on
    EXPECT_TRUE(math::finite(o.transform().rotation()));
}

TEST_F(TransformTest, HierarchyWalkIsDepthFirstParentBeforeChildrenSiblingsInOrder) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b", &a);
    scene.createObject("c", &b);
    scene.createObject("d", &a);
    scene.createObject("e");
    std::string order;
    scene.walk([&](SceneObject& o) {
        order += o.name();
        return true;
    });
    // c comes before d because the walk finishes the subtree of b before it turns to b's next
    // sibling.
    EXPECT_EQ(order, "abcde");
    EXPECT_EQ(scene.find("c")->path(), "/a/b/c");
    EXPECT_EQ(b.transform().siblingIndex(), 0u);
}

}  // namespace
}  // namespace kerbside::testing

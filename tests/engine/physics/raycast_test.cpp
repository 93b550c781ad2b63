// Ray casts: the nearest accepted hit, trigger volumes included, and what it reports.

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

// Places boxes along an axis, casts rays at them and checks which collider answers, at what
// distance, and which object and body it is credited to. Most queries come straight after the
// scene is built, with no step between, because a cast takes in newly added colliders itself.
// Filters, malformed rays and fans of several rays go through the same world, and the fan is
// checked against single casts. The last test queries Bullet's world directly, so it has to take
// the pending colliders in first.
class RaycastTest : public PhysicsTest {
  protected:
    // A wall 3 units ahead of the origin and a car standing behind it.
    void wallAndCarBehind() {
        // The near face is at 3 - 0.25 = 2.75, the distance the tests expect from the origin.
        box("Wall", {0, 0, 3}, {4, 2, 0.5f});
        SceneObject& parked = scene.createObject("AI");
        parked.setTag("Traffic");
        // The parent is placed before its child exists; the box below is then given its own
        // position, which coincides with it.
        parked.transform().setPosition({0, 0, 4.5f});
        body(parked, true);
        // The collider sits on a child of the object with the body, so a hit has a different
        // object and bodyObject.
        box("Shell", {0, 0, 4.5f}, {1, 1, 1}, false, &parked);
    }
};

TEST_F(RaycastTest, NearestHitIsTheWallNotTheCarBehindIt) {
    wallAndCarBehind();
    RaycastHit hit;
    // The length of 5 also reaches the car, whose near face is at z = 4, so picking the wall is a
    // choice of the nearest and not the effect of a short ray.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_EQ(hit.bodyObject->name(), "Wall") << "a static collider counts for its own object";
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3);
    EXPECT_NEAR(hit.point.z, 2.75f, 1e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3);
}

TEST_F(RaycastTest, HitOnABodysColliderReportsTheBodysObject) {
    wallAndCarBehind();
    RaycastHit hit;
    // Coming from behind, the ray meets the shell's far face at z = 5 after 5 units and ends at z
    // = 4, short of the wall.
    ASSERT_TRUE(world().raycast({0, 0, 10}, {0, 0, -1}, 6, hit));
    EXPECT_EQ(hit.object->name(), "Shell");
    EXPECT_EQ(hit.bodyObject->tag(), "Traffic");
    EXPECT_EQ(hit.rigidbody.get(), scene.find("AI")->getComponent<Rigidbody>());
    EXPECT_EQ(hit.collider.get(), scene.find("Shell")->getComponent<BoxCollider>());
}

TEST_F(RaycastTest, TriggersAreHitUnlessLeftOutOrRejected) {
    box("Red", {0, 0, 2}, {4, 2, 1}, true).setTag("Red");
    box("Wall", {0, 0, 4}, {4, 2, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
    EXPECT_EQ(hit.bodyObject->tag(), "Red") << "the light's zone is in the way";

    QueryFilter solidOnly;
    solidOnly.includeTriggers = false;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit, solidOnly));
    EXPECT_EQ(hit.object->name(), "Wall");

    QueryFilter skipGreen;
    // The filter lets solid colliders through and turns down only triggers tagged Red, which is
    // the one trigger here.
    skipGreen.acceptHit = [](const Collider& c) { return !c.isTrigger || c.gameObject().tag() != "Red"; };
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit, skipGreen));
    EXPECT_EQ(hit.object->name(), "Wall") << "the rejected zone is passed through";
    // The wall's near face is at 4 - 0.25. A rejected hit must neither end the ray nor shorten the
    // reported distance.
    EXPECT_NEAR(hit.distance, 3.75f, 1e-3);

    // With every collider rejected the cast has to report a miss, although the wall is still
    // within reach.
    skipGreen.acceptHit = [](const Collider&) { return false; };
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit, skipGreen));
}

TEST_F(RaycastTest, RayFromInsideAColliderDoesNotHitIt) {
    // A sensor ray starting inside its own car's trigger volume.
    SceneObject& own = box("Own", {0, 0, 0}, {2, 2, 4}, true);
    // The own box spans z = -2 to 2 and the ray starts at z = 1, so it crosses that box's far side
    // at z = 2 before reaching this one at z = 3.5. The far side must not count as a hit.
    box("Ahead", {0, 0, 4}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 1}, {0, 0, 1}, 5, hit));
    EXPECT_EQ(hit.object->name(), "Ahead");
    EXPECT_NE(hit.object.get(), &own);
}

// The boxes are created in an order that is not their order along the ray, so the list passes only
// if it is sorted by distance: 0.9, 1.5, 3.5.
TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
    box("Far", {0, 0, 4}, {1, 1, 1});
    box("Zone", {0, 0, 2}, {1, 1, 1}, true);
    box("Near", {0, 0, 1}, {1, 1, 0.2f});
    // The direction has length 2 on purpose. If it were not normalised, the last distance would
    // come out as 1.75 instead of 3.5.
    const auto hits = world().raycastAll({0, 0, 0}, {0, 0, 2}, 10);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->name(), "Near");
    EXPECT_EQ(hits[1].object->name(), "Zone");
    EXPECT_EQ(hits[2].object->name(), "Far");
    EXPECT_NEAR(hits[2].distance, 3.5f, 1e-3)
        << "distances are in world units, not fractions of the direction";
}

TEST_F(RaycastTest, ColliderSwitchedOnThisFrameIsHitAtOnceAndOneSwitchedOffIsNot) {
    SceneObject& wall = box("Wall", {0, 0, 3}, {4, 2, 0.5f});
    RaycastHit hit;
    EXPECT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit))
        << "joins before the query, not only at the step";
    // No step runs after this, so the next cast has to notice the change by itself.
    wall.setActive(false);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
}

TEST_F(RaycastTest, StaticColliderMovedByItsTransformIsFoundWhereItIsAfterTheStep) {
    SceneObject& wall = box("Wall", {0, 0, 3}, {4, 2, 0.5f});
    // Takes the wall into the world at its first place, so that what follows tests a move and not
    // a first placement.
    steps(1);
    wall.transform().setPosition({0, 0, -3});
    steps(1);
    RaycastHit hit;
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 5, hit));
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, -1}, 5, hit));
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3);
}

TEST_F(RaycastTest, BadRaysHitNothingAndTheRefusedOnesAreLogged) {
    // The wall stands where a well-formed ray along z would hit it, so each miss below comes from
    // the bad value.
    box("Wall", {0, 0, 3}, {4, 2, 0.5f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vec3 origin;
        Vec3 direction;
        float distance;
        bool logged;
    };
    // Non-finite values and a negative length are refused with a log line. A zero direction is a
    // plain miss and logs nothing.
    const Case cases[] = {
        {{nan, 0, 0}, {0, 0, 1}, 5, true}, {{0, 0, 0}, {0, inf, 1}, 5, true},
        {{0, 0, 0}, {0, 0, 1}, inf, true}, {{0, 0, 0}, {0, 0, 1}, -1, true},
        {{0, 0, 0}, {0, 0, 0}, 5, false},
    };
    for (const Case& c : cases) {
        // The log grows from case to case, so each one is judged by the difference it makes.
        const std::size_t before = runtime.log().count("refused");
        RaycastHit hit;
        EXPECT_FALSE(world().raycast(c.origin, c.direction, c.distance, hit));
        EXPECT_EQ(runtime.log().count("refused") - before, c.logged ? 1u : 0u);
    }
}

// A car's sensor fan: each ray answers as it would alone, whichever object is nearest
// along it (a wall, a body's collider, a zone the filter sees or passes through).
TEST_F(RaycastTest, AFanAnswersEachRayAsItWouldAlone) {
    wallAndCarBehind();
    box("Red", {1.5f, 0, 1.5f}, {1, 2, 1}, true).setTag("Red");
    box("Green", {-1.5f, 0, 1.5f}, {1, 2, 1}, true).setTag("Green");
    QueryFilter seesRed;
    seesRed.acceptHit = [](const Collider& c) { return !c.isTrigger || c.gameObject().tag() == "Red"; };
    const Vec3 ahead{0, 0, 1};
    // In order: the wall, the Red zone, the Green zone with the wall behind it, the shell from
    // behind, a diagonal whose direction is not of unit length, and one straight up into empty
    // space.
    const std::array<Ray, 6> rays{{{{0, 0, 0}, ahead},
                                   {{1.5f, 0, 0}, ahead},
                                   {{-1.5f, 0, 0}, ahead},
                                   {{0, 0, 10}, {0, 0, -1}},
                                   {{0, 0, 0}, {1, 0, 1}},
                                   {{0, 0, 0}, {0, 1, 0}}}};
    std::array<RaycastHit, 6> hits;
    std::array<bool, 6> found{};
    world().raycastFan(rays, 6, hits, found, seesRed);
    for (std::size_t i = 0; i < rays.size(); ++i) {
        RaycastHit alone;
        ASSERT_EQ(found[i], world().raycast(rays[i].origin, rays[i].direction, 6, alone, seesRed))
            << "ray " << i;
        // A miss has no hit to compare; that both ways agree on the miss was asserted just above.
        if (!found[i]) continue;
        EXPECT_EQ(hits[i].collider.get(), alone.collider.get()) << "ray " << i;
        // Exact equality, not a tolerance: the fan must give the very numbers a single cast gives.
        EXPECT_EQ(hits[i].distance, alone.distance) << "ray " << i;
        EXPECT_EQ(hits[i].point, alone.point) << "ray " << i;
    }
    EXPECT_EQ(hits[1].object->name(), "Red");
    // The wall is 4 wide, reaching x = -2, so the ray at x = -1.5 still meets it beyond the zone.
    EXPECT_EQ(hits[2].object->name(), "Wall") << "the green zone is passed through";
    EXPECT_FALSE(found[5]) << "nothing above";

    // A bad ray is refused and logged as alone; the others are still answered.
    const std::array<Ray, 2> oneBad{
        {{{0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 1}}, {{0, 0, 0}, ahead}}};
    const std::size_t before = runtime.log().count("refused");
    // The answer arrays may be longer than the list of rays. The first flag is still true from the
    // fan above, so the check below also shows that a refused ray clears its flag.
    world().raycastFan(oneBad, 6, hits, found);
    EXPECT_EQ(runtime.log().count("refused") - before, 1u);
    EXPECT_FALSE(found[0]);
    EXPECT_TRUE(found[1]);
    // More rays than a fan holds, or fewer answers than rays: nothing found, and said so.
    std::vector<Ray> many(PhysicsWorld::kMaxFan + 1, Ray{{0, 0, 0}, ahead});
    std::vector<RaycastHit> manyHits(many.size());
    bool manyFound[PhysicsWorld::kMaxFan + 1];
    // Starts from true so that a false afterwards can only have been written by the call.
    std::fill(std::begin(manyFound), std::end(manyFound), true);
    world().raycastFan(many, 6, manyHits, manyFound);
    EXPECT_TRUE(std::none_of(std::begin(manyFound), std::end(manyFound), [](bool f) { return f; }));
    EXPECT_TRUE(logged("raycastFan"));
}

// What a vehicle's wheel rays rely on: with the solid mask a thin zone lying on the
// road is not seen, so the wheel finds the road.
TEST_F(RaycastTest, SolidMaskLetsBulletRaysPassThroughTriggers) {
    box("Road", {0, -0.5f, 0}, {10, 1, 10});
    box("StopLine", {0, 0.01f, 0}, {4, 0.02f, 1}, true);
    // No step has run and the rays below go to Bullet directly, so the two new boxes must be taken
    // into its world here.
    world().applyPending();
    const btVector3 from(0, 1, 0), to(0, -1, 0);
    // A Bullet ray needs a group that the colliders' masks take in: a dynamic body's.
    btCollisionWorld::ClosestRayResultCallback everything(from, to);
    everything.m_collisionFilterGroup = PhysicsWorld::kDynamicGroup;
    everything.m_collisionFilterMask = PhysicsWorld::kAllMask;
    world().bulletWorld().rayTest(from, to, everything);
    ASSERT_TRUE(everything.hasHit());
    EXPECT_NEAR(everything.m_hitPointWorld.y(), 0.02f, 1e-3) << "an unfiltered ray stops on the zone";

    btCollisionWorld::ClosestRayResultCallback wheel(from, to);
    wheel.m_collisionFilterGroup = PhysicsWorld::kDynamicGroup;
    // Only the mask differs from the first ray. The zone's top is at y = 0.02 and the road's at y
    // = 0, so the height of the hit tells which one stopped the ray.
    wheel.m_collisionFilterMask = PhysicsWorld::kSolidMask;
    world().bulletWorld().rayTest(from, to, wheel);
    ASSERT_TRUE(wheel.hasHit());
    EXPECT_NEAR(wheel.m_hitPointWorld.y(), 0, 1e-3);
}

}  // namespace
}  // namespace kerbside::testing

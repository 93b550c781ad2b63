// Collision enter: once per new contact, to both sides, with the other object.

#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CollisionEventsTest : public PhysicsTest {};

TEST_F(CollisionEventsTest, BoxFallingOntoStaticBoxHearsOneEnterWithTheGroundsTag) {
    SceneObject& ground = box("Ground", {0, 0, 0}, {10, 1, 10});
    ground.setTag("Ground");
    ground.addComponent<ContactLog>();
    SceneObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
    body(crate, false);
    auto& log = crate.addComponent<ContactLog>();

    // The ground's top is at 0.5 and the crate's underside at 2.5. Falling 2 units gives sqrt(2 *
    // 9.81 * 2), about 6.26 units per second on landing.
    simulate(3);  // falls 2 units, lands, comes to rest
    // Stops the test if the log is empty, since front() needs an element.
    ASSERT_EQ(log.collisions.size(), 1u);
    const Collision& hit = log.collisions.front();
    EXPECT_EQ(hit.bodyObject->tag(), "Ground");
    EXPECT_EQ(hit.object.get(), &ground);
    EXPECT_FALSE(hit.rigidbody) << "the ground is static";
    EXPECT_NEAR(hit.normal.y, 1, 1e-3) << "pointing from the ground toward the crate";
    EXPECT_NEAR(hit.point.y, 0.5f, 0.05f);
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2), 0.3f) << "the speed of the fall";
    EXPECT_THAT(lines("Ground."), ElementsAre("Ground.collision Crate"));
    EXPECT_NEAR(crate.transform().position().y, 1, 0.02f) << "resting on the ground";

    crate.transform().setPosition({0, 2, 0});  // lifted clear: the next landing is a new contact
    // The underside now starts at 1.5, so the fall of 1 unit takes about 0.45 s and fits in the
    // second simulated.
    simulate(1);
    EXPECT_EQ(log.collisions.size(), 2u);
}

TEST_F(CollisionEventsTest, KinematicCarPushingDynamicCarHearsOneEnterEachSide) {
    box("Road", {0, -0.5f, 0}, {40, 1, 10});
    SceneObject& player = box("Player", {0, 0.5f, 0}, {1, 1, 1});
    player.setTag("Player");
    body(player, false);
    player.addComponent<ContactLog>();
    car("Traffic", {-4, 0.5f, 0}, {4, 0, 0}).setTag("Traffic");

    simulate(3);  // reaches the player after about 0.75 s and pushes it along
    // The narrower prefix is needed because the player also rests on the road and may log that
    // contact.
    EXPECT_THAT(lines("Player.collision Traffic"), ElementsAre("Player.collision Traffic"));
    EXPECT_THAT(lines("Traffic."), ElementsAre("Traffic.collision Player"));
    EXPECT_GT(player.transform().position().x, 5) << "the kinematic car pushed it";
    const auto& heard = player.getComponent<ContactLog>()->collisions;
    // Looks the car up by tag, as the first collision heard may be the one with the road.
    const auto traffic = std::find_if(heard.begin(), heard.end(),
                                      [](const Collision& c) { return c.bodyObject->tag() == "Traffic"; });
    ASSERT_NE(traffic, heard.end());
    EXPECT_NEAR(traffic->normal.x, 1, 1e-2) << "pushed away from the car";
}

TEST_F(CollisionEventsTest, KinematicCarThroughAStaticWallHearsNothing) {
    box("Wall", {0, 0, 0}, {0.5f, 3, 3});
    car("Traffic", {-3, 0, 0}, {4, 0, 0});
    // At 4 units per second the car travels 8 units, from x -3 to 5, right through the wall at 0.
    simulate(2);
    EXPECT_THAT(lines("Traffic."), IsEmpty()) << "nothing could move either of them";
}

// A body of several colliders: the one that touched is named, on its own object.
TEST_F(CollisionEventsTest, TheColliderOfACompoundBodyThatTouchedIsTheOneReported) {
    box("Pillar", {1, 0, 0}, {0.5f, 1, 0.5f});
    SceneObject& root = scene.createObject("Body");
    root.transform().setPosition({0, 1.5f, 0});
    body(root, false);
    root.addComponent<ContactLog>();
    box("Left", {-1, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, false, &root).addComponent<ContactLog>();
    box("Right", {1, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, false, &root).addComponent<ContactLog>();

    // The fall of 0.75 takes about 0.39 s, so half a second covers the landing and little more.
    simulate(0.5);  // drops 0.75 onto the pillar, under Right only
    EXPECT_THAT(lines("Right."), ElementsAre("Right.collision Pillar"));
    EXPECT_THAT(lines("Left."), IsEmpty());
    // The root, which holds the rigid body, hears the contact as well as the child whose collider
    // touched.
    EXPECT_THAT(lines("Body."), ElementsAre("Body.collision Pillar"));
    EXPECT_THAT(lines("Pillar."), IsEmpty()) << "the pillar has no log";
}

}  // namespace
}  // namespace kerbside::testing

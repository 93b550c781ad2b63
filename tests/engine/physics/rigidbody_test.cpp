// Rigid bodies: gravity, frozen axes, kinematic moves, teleports and bad fields.

#include <limits>

#include <btBulletDynamicsCommon.h>

#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

// Drops unit crates or makes them kinematic, advances the fixed steps and compares the outcome
// with figures worked out by hand. Settings are plain fields on the component that take effect
// when the world steps, so a test changes them and then steps before looking. Results are read
// from the transform, from the component's velocity or from the Bullet body underneath.
class RigidbodyTest : public PhysicsTest {
  protected:
    // Returns a dynamic body on a new unit box, with nothing below it to land on.
    Rigidbody& dropped(const Vec3& at) {
        SceneObject& o = box("Crate", at, {1, 1, 1});
        return body(o, false);
    }
};

TEST_F(RigidbodyTest, FallsUnderGravityAtTheFixedStep) {
    Rigidbody& rb = dropped({0, 10, 0});
    steps(50);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3) << "one second of fixed steps";
    // Updating velocity before position makes the fall g * dt² * (1 + 2 + ... + 50) = 9.81 *
    // 0.0004 * 1275 = 5.003. The exact parabola gives 4.905, which lies outside the tolerance.
    EXPECT_NEAR(rb.transform().position().y, 10 - 0.5f * 9.81f * (1 + 0.02f), 1e-2) << "semi-implicit steps";
}

TEST_F(RigidbodyTest, FrozenBodyStaysPutUntilReleasedThenFalls) {
    Rigidbody& rb = dropped({0, 5, 0});
    rb.constraints = kFreezeAll;
    // A sideways speed is given as well, so that staying put shows more than gravity being held
    // off.
    rb.setVelocity({3, 0, 0});
    simulate(3);  // long enough for Bullet to put a still body to sleep
    EXPECT_EQ(rb.transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(rb.transform().rotation(), Quat(1, 0, 0, 0));

    // Clearing the field must also wake the body, since a sleeping one would hang in the air.
    rb.constraints = kFreezeNone;
    simulate(0.5);
    // Half a second of free fall is about 1.23 units; the test asks for 80 percent of that, so y
    // below about 4.02.
    EXPECT_LT(rb.transform().position().y, 5 - 0.5f * 9.81f * 0.25f * 0.8f);
}

TEST_F(RigidbodyTest, FrozenHeightStillLetsTheBodySlide) {
    Rigidbody& rb = dropped({0, 5, 0});
    rb.constraints = kFreezePositionY | kFreezeRotation;
    rb.setVelocity({2, 0, 0});
    simulate(1);
    // Exact, because a frozen axis may not drift even slightly, while the sliding axis is allowed
    // a tolerance.
    EXPECT_EQ(rb.transform().position().y, 5);
    EXPECT_NEAR(rb.transform().position().x, 2, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndTurnsDynamicWhenAsked) {
    Rigidbody& rb = dropped({0, 5, 0});
    rb.isKinematic = true;
    simulate(1);
    EXPECT_EQ(rb.transform().position(), Vec3(0, 5, 0)) << "gravity does not move a kinematic body";
    rb.transform().setPosition({2, 5, 0});
    steps(1);
    EXPECT_EQ(rb.bulletBody()->getWorldTransform().getOrigin(), btVector3(2, 5, 0));

    rb.isKinematic = false;
    simulate(0.5);
    // From rest at y = 5 the body falls about 1.23 units in half a second, to roughly 3.77.
    EXPECT_LT(rb.transform().position().y, 4);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsADynamicBody) {
    Rigidbody& rb = dropped({0, 5, 0});
    // Lets it gather speed first, about 1.96 units a second after ten steps, so that the teleport
    // happens in mid-fall.
    steps(10);
    rb.transform().setPosition({20, 50, 0});
    steps(1);
    EXPECT_NEAR(rb.transform().position().x, 20, 1e-4);
    // One more step at that speed covers about 0.04 units, which the tolerance of 0.1 allows for.
    EXPECT_NEAR(rb.transform().position().y, 50, 0.1f) << "from there it falls on";
}

TEST_F(RigidbodyTest, MovePositionTakesAKinematicBodyThereAndItsTransformFollows) {
    Rigidbody& rb = dropped({0, 0, 0});
    rb.isKinematic = true;
    steps(1);
    rb.movePosition({1, 2, 3});
    rb.moveRotation(math::fromEuler({0, 90, 0}));
    steps(1);
    EXPECT_EQ(rb.transform().position(), Vec3(1, 2, 3));
    EXPECT_NEAR(math::angleBetween(rb.transform().rotation(), math::fromEuler({0, 90, 0})), 0, 1e-2);
    // The move from the origin to (1, 2, 3) is √14 ≈ 3.74 long, and made in 0.02 seconds that is a
    // speed of about 187.
    EXPECT_NEAR(rb.bulletBody()->getLinearVelocity().length(), std::sqrt(14.0f) / 0.02f, 1e-1)
        << "Bullet moved it there over the step";
}

TEST_F(RigidbodyTest, ForcesAndVelocitiesFollowTheirModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step, mass 2, push of 10 along x
    };
    // Force and Impulse are divided by the mass of 2, Force and Acceleration are scaled by the
    // step of 0.02: speeds of 0.1, 0.2, 5 and 10.
    const Case cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 10 * 0.02f},
                          {ForceMode::Impulse, 10 / 2.0f},
                          {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        Rigidbody& rb = dropped({0, 0, 0});
        rb.mass = 2;
        rb.useGravity = false;
        // Lets the mass and the gravity switch take effect before the push.
        steps(1);
        rb.addForce({10, 0, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4) << static_cast<int>(c.mode);
        runtime.destroy(rb.gameObject());
        // Destruction takes effect at the end of a frame, and the next crate is created in the
        // same place.
        steps(1);
    }
}

TEST_F(RigidbodyTest, BadFieldsAreRefusedWithTheirNameAndTheLastGoodValueIsKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rigidbody& rb = dropped({0, 100, 0});
    // Establishes the good values that the refused ones must fall back to.
    steps(1);
    rb.mass = -1;
    rb.drag = nan;
    rb.angularDrag = -2;
    rb.constraints = 1 << 12;
    steps(1);
    EXPECT_TRUE(logged("Rigidbody on /Crate: mass -1.000000 refused"));
    EXPECT_TRUE(logged("Rigidbody on /Crate: drag"));
    EXPECT_TRUE(logged("Rigidbody on /Crate: angularDrag"));
    EXPECT_TRUE(logged("Rigidbody on /Crate: constraints 4096"));
    EXPECT_EQ(rb.bulletBody()->getInvMass(), 1.0f) << "still the mass of 1 it had";
    // The bad values stay in the fields for the next five steps, so a check that logged at each
    // step would raise this count.
    const std::size_t reported = runtime.log().count("refused");
    steps(5);
    EXPECT_EQ(runtime.log().count("refused"), reported) << "reported once, not every step";
    EXPECT_LT(rb.velocity().y, 0) << "and it still falls";

    rb.setVelocity({nan, 0, 0});
    rb.addForce({0, nan, 0});
    // One NaN reaching Bullet would spread through the body's velocity and position, so both calls
    // must drop it.
    EXPECT_TRUE(std::isfinite(rb.velocity().x));
}

TEST_F(RigidbodyTest, BulletBodyHasTheSolidCollidersOfItsHierarchy) {
    SceneObject& chassis = box("Chassis", {0, 1, 0}, {2, 1, 4});
    Rigidbody& rb = body(chassis, false);
    box("Cabin", {0, 1.75f, 0}, {1.8f, 0.5f, 2}, false, &chassis);
    box("Sensor", {0, 1, 3}, {2, 1, 2}, true, &chassis);
    btRigidBody* bullet = rb.bulletBody();
    ASSERT_NE(bullet, nullptr);
    EXPECT_TRUE(bullet->isInWorld()) << "asking for it takes the body in";
    auto* shape = bullet->getCollisionShape();
    ASSERT_TRUE(shape->isCompound());
    // The cast is valid only for a compound shape, which the assertion above ensures. The two
    // children are the chassis and the cabin.
    EXPECT_EQ(static_cast<btCompoundShape*>(shape)->getNumChildShapes(), 2)
        << "triggers are not part of the body";
    EXPECT_EQ(world().bodyCount(), 1u);
    // The sensor is missing from the body's shape but still counts as a collider of the world.
    EXPECT_EQ(world().colliderCount(), 3u);
}

}  // namespace
}  // namespace kerbside::testing

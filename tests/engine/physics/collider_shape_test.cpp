// Collider shapes: sizes under scale, fields that cannot make a shape, and the exact
// overlap test that decides whether a trigger pair is inside each other.

#include "engine/physics/bullet_math.h"
#include "physics_fixture.h"

namespace kerbside::testing {
namespace {

using physics_detail::shapesOverlap;
using physics_detail::toBullet;
using Kind = ColliderShape::Kind;

// Shapes are built from bare numbers and posed with Bullet transforms, then put through the
// overlap and ray tests without stepping a world. Those cases cover boxes, spheres and capsules
// just inside and just outside contact, so a rough bounds check would fail them. The later tests
// start from the collider components, whose shapeFor turns fields and an object's scale into such
// a shape, or returns false with a message when it cannot.
ColliderShape boxShape(const Vec3& half) {
    return {Kind::Box, half, 0, 0, 1};
}
ColliderShape sphere(float r) {
    return {Kind::Sphere, {0, 0, 0}, r, 0, 1};
}
// halfHeight reaches from the middle to a cap's centre and leaves out the cap, so radius 0.5 with
// halfHeight 1 is 3 long overall. Axis 0, 1 or 2 lays it along x, y or z.
ColliderShape capsule(float r, float halfHeight, int axis) {
    return {Kind::Capsule, {0, 0, 0}, r, halfHeight, axis};
}
// Angles are in degrees, and leaving them out gives an unturned shape.
btTransform at(const Vec3& p, const Vec3& euler = {0, 0, 0}) {
    return toBullet(p, math::fromEuler(euler));
}

TEST(ColliderShapeTest, OverlapIsExactForEveryPairOfKinds) {
    struct Case {
        const char* name;
        ColliderShape a;
        btTransform poseA;
        ColliderShape b;
        btTransform poseB;
        bool overlap;
    };
    // Half extents, so this is a cube 1 wide and two of them touch when their centres are 1 apart.
    const Vec3 unit{0.5f, 0.5f, 0.5f};
    // Touching counts as overlap. The box turned by 45 degrees reaches 0.707 along x, so with the
    // other's 0.5 it meets a box at 1.15, which two unturned cubes would not. The sphere past the
    // corner is 0.3 away on two axes, 0.424 in all, and misses with radius 0.3. The end cap's
    // centre is at 1.15 - 0.5 = 0.65, only 0.15 above the face, and so touches.
    const Case cases[] = {
        {"boxes touching faces", boxShape(unit), at({0, 0, 0}), boxShape(unit), at({1, 0, 0}), true},
        {"boxes apart", boxShape(unit), at({0, 0, 0}), boxShape(unit), at({1.01f, 0, 0}), false},
        // Bounding boxes overlap, the boxes do not: only an edge-by-edge axis separates them.
        {"turned boxes edge to edge", boxShape(unit), at({0, 0, 0}, {0, 45, 0}), boxShape(unit),
         at({1.2f, 0, 1.2f}, {0, 45, 0}), false},
        {"turned boxes corner in", boxShape(unit), at({0, 0, 0}, {0, 45, 0}), boxShape(unit),
         at({1.15f, 0, 0}), true},
        {"small box deep inside a large one", boxShape({50, 5, 50}), at({0, 0, 0}), boxShape(unit),
         at({3, 1, -4}), true},
        {"sphere beyond a box corner", boxShape(unit), at({0, 0, 0}), sphere(0.3f), at({0.8f, 0.8f, 0}),
         false},
        {"sphere on a box face", boxShape(unit), at({0, 0, 0}), sphere(0.3f), at({0.75f, 0, 0}), true},
        {"capsule lying past a box corner", boxShape(unit), at({0, 0, 0}), capsule(0.2f, 1, 0),
         at({0, 0.9f, 0.9f}, {0, 45, 0}), false},
        {"capsule through a box", boxShape(unit), at({0, 0, 0}), capsule(0.1f, 2, 2), at({0.3f, 0.3f, 0}),
         true},
        {"capsule end cap on a box", boxShape(unit), at({0, 0, 0}), capsule(0.2f, 0.5f, 1), at({0, 1.15f, 0}),
         true},
        {"spheres touching", sphere(1), at({0, 0, 0}), sphere(1), at({0, 2, 0}), true},
        {"spheres apart", sphere(1), at({0, 0, 0}), sphere(1), at({0, 2.01f, 0}), false},
        {"sphere beside a capsule", capsule(0.5f, 1, 1), at({0, 0, 0}), sphere(0.5f), at({0.99f, 0.5f, 0}),
         true},
        {"sphere above a capsule", capsule(0.5f, 1, 1), at({0, 0, 0}), sphere(0.5f), at({0, 2.01f, 0}),
         false},
        {"crossing capsules", capsule(0.1f, 2, 0), at({0, 0, 0}), capsule(0.1f, 2, 2), at({0, 0.19f, 0}),
         true},
        {"crossing capsules apart", capsule(0.1f, 2, 0), at({0, 0, 0}), capsule(0.1f, 2, 2),
         at({0, 0.21f, 0}), false},
        {"parallel capsules", capsule(0.3f, 1, 1), at({0, 0, 0}), capsule(0.3f, 1, 1), at({0.59f, 1.5f, 0}),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapesOverlap(c.a, c.poseA, c.b, c.poseB), c.overlap) << c.name;
        // The answer may not depend on which shape comes first, which matters most for pairs of
        // different kinds.
        EXPECT_EQ(shapesOverlap(c.b, c.poseB, c.a, c.poseA), c.overlap) << c.name << ", the other way round";
    }
}

TEST(ColliderShapeTest, RaysMeetTheNearestSurfaceAndNeverTheShapeTheyStartIn) {
    struct Case {
        const char* name;
        ColliderShape shape;
        btTransform pose;
        btVector3 from;
        btVector3 direction;
        bool hit;
        btScalar distance;
        btVector3 normal;
    };
    const Vec3 unit{0.5f, 0.5f, 0.5f};
    // Half the diagonal of a unit square, about 0.707: how far the turned cube's edge reaches
    // toward the ray, giving a distance of about 2.293.
    const btScalar s = std::sqrt(btScalar(0.5));
    // The end cap case passes 0.2 above the cap's centre at y 1, so half the chord is sqrt(0.25 -
    // 0.04) = sqrt(0.21) and the hit comes at about 2.542. Dividing (0.2, -0.458) by the radius
    // 0.5 gives the normal's y and z. Along the axis the hit is at 4 - 1 - 0.5 = 2.5. A box of
    // zero height can still be hit from above.
    const Case cases[] = {
        {"box face", boxShape(unit), at({0, 0, 3}), {0, 0, 0}, {0, 0, 1}, true, 2.5f, {0, 0, -1}},
        {"turned box edge",
         boxShape(unit),
         at({0, 0, 3}, {0, 45, 0}),
         {0, 0, 0},
         {0, 0, 1},
         true,
         3 - s,
         {-s, 0, -s}},
        {"box passed by", boxShape(unit), at({0, 0.6f, 3}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"box out of reach", boxShape(unit), at({0, 0, 6}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"from inside a box", boxShape(unit), at({0, 0, 0.2f}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"flat zone from above",
         boxShape({2, 0, 2}),
         at({0, 0, 0}),
         {0, 1, 0},
         {0, -1, 0},
         true,
         1,
         {0, 1, 0}},
        {"sphere", sphere(1), at({0, 0, 3}), {0, 0, 0}, {0, 0, 1}, true, 2, {0, 0, -1}},
        {"from inside a sphere", sphere(1), at({0, 0, 0.5f}), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"capsule side", capsule(0.5f, 1, 1), at({0, 0, 3}), {0, 0.5f, 0}, {0, 0, 1}, true, 2.5f, {0, 0, -1}},
        {"capsule end cap",
         capsule(0.5f, 1, 1),
         at({0, 0, 3}),
         {0, 1.2f, 0},
         {0, 0, 1},
         true,
         3 - std::sqrt(btScalar(0.21)),
         {0, 0.4f, -2 * std::sqrt(btScalar(0.21))}},
        {"along a capsule's axis",
         capsule(0.5f, 1, 2),
         at({0, 0, 4}),
         {0, 0, 0},
         {0, 0, 1},
         true,
         2.5f,
         {0, 0, -1}},
        {"from inside a capsule",
         capsule(0.5f, 1, 1),
         at({0, 0, 0}),
         {0, 0.9f, 0.1f},
         {0, 0, 1},
         false,
         0,
         {}},
    };
    for (const Case& c : cases) {
        btScalar distance = 0;
        btVector3 normal(0, 0, 0);
        // The 5 is the ray's length. The box at z 6 has its near face at 5.5 and is out of reach.
        const bool hit =
            physics_detail::rayHitsShape(c.shape, c.pose, c.from, c.direction, 5, distance, normal);
        EXPECT_EQ(hit, c.hit) << c.name;
        // Distance and normal mean something only for a hit; the zeros listed with the misses are
        // never compared.
        if (!hit || !c.hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4) << c.name;
        EXPECT_NEAR((normal - c.normal).length(), 0, 1e-3) << c.name;
    }
}

TEST(ColliderShapeTest, SizesFollowTheObjectsLossyScale) {
    BoxCollider box;
    box.size = {1, 2, 3};
    SphereCollider ball;
    CapsuleCollider pole;
    pole.radius = 0.5f;
    pole.height = 3;
    ColliderShape shape;
    std::string error;

    // Size (1, 2, 3) times the scale's absolute values (2, 1, 1) is (2, 2, 3), and half of that is
    // stored.
    ASSERT_TRUE(box.shapeFor({2, -1, 1}, shape, error));
    EXPECT_EQ(shape.halfExtents, Vec3(1, 1, 1.5f)) << "a mirrored axis keeps its size";
    // Relies on the default radius of 0.5: times the largest scale, 3, it is 1.5.
    ASSERT_TRUE(ball.shapeFor({1, 3, 2}, shape, error));
    EXPECT_EQ(shape.radius, 1.5f) << "round by the largest scale";
    // The pole stands along y by default, so the x scale of 2 widens the radius to 1 while the
    // height stays 3. Half of 3 less the cap is 0.5.
    ASSERT_TRUE(pole.shapeFor({2, 1, 1}, shape, error));
    EXPECT_EQ(shape.radius, 1);
    EXPECT_EQ(shape.halfHeight, 0.5f) << "3 tall with caps of 1: the caps' centres 1 apart";
    // The radius grows to 2 and the height shrinks to 1.5. Since 0.75 - 2 is negative, the half
    // height stops at 0.
    ASSERT_TRUE(pole.shapeFor({4, 0.5f, 1}, shape, error));
    EXPECT_EQ(shape.halfHeight, 0) << "shorter than its caps: a sphere";
}

TEST(ColliderShapeTest, FieldsThatCannotMakeAShapeSayWhy) {
    const float inf = std::numeric_limits<float>::infinity();
    ColliderShape shape;
    std::string error;
    BoxCollider box;
    box.size = {1, inf, 1};
    EXPECT_FALSE(box.shapeFor({1, 1, 1}, shape, error));
    EXPECT_NE(error.find("size (1, inf, 1)"), std::string::npos) << error;
    // Finite but still refused: the size has an upper limit as well.
    box.size = {1e6f, 1, 1};
    EXPECT_FALSE(box.shapeFor({1, 1, 1}, shape, error));
    box.size = {1, 1, 1};
    // The size is fine again, so the message has to name the scale as the cause.
    EXPECT_FALSE(box.shapeFor({1, 1e9f, 1}, shape, error));
    EXPECT_NE(error.find("scale"), std::string::npos) << error;
    CapsuleCollider pole;
    // A direction of -1 names no axis, and the message quotes the value as it does for a bad size.
    pole.direction = -1;
    EXPECT_FALSE(pole.shapeFor({1, 1, 1}, shape, error));
    EXPECT_NE(error.find("direction -1"), std::string::npos) << error;
}

}  // namespace
}  // namespace kerbside::testing

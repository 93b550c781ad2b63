#pragma once
// ColliderShape: a collider's shape in world units (its fields times its object's lossy
// scale), the Bullet shape made from it, the exact overlap test between two placed
// shapes that decides whether a trigger pair is inside each other this step, and the
// exact ray test of one shape. The overlap test is exact for every pair of kinds (boxes
// by separating axes, spheres and capsules by closest points), so "inside" never
// depends on contact points left over from an earlier step, and a car deep inside a
// large zone costs no more than one at its edge.

#include <memory>

#include <LinearMath/btTransform.h>

#include "engine/core/math.h"

class btConvexShape;

namespace kerbside {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0, 0, 0};  // box
    float radius = 0;           // sphere and capsule
    float halfHeight = 0;       // capsule: from its middle to the centre of either end sphere
    int axis = 1;               // capsule: 0 x, 1 y, 2 z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

namespace physics_detail {

std::unique_ptr<btConvexShape> makeBulletShape(const ColliderShape& shape);

// True when the two shapes, placed at their centres' world poses, touch or overlap.
bool shapesOverlap(const ColliderShape& a, const btTransform& poseA, const ColliderShape& b,
                   const btTransform& poseB);

// Where a ray from `from` along the unit `direction` first meets the shape's surface,
// within `reach`: its distance and the surface normal. A ray that starts inside the
// shape does not meet it, as the common engines' rays do not.
bool rayHitsShape(const ColliderShape& shape, const btTransform& pose, const btVector3& from,
                  const btVector3& direction, btScalar reach, btScalar& distance, btVector3& normal);

}  // namespace physics_detail
}  // namespace kerbside

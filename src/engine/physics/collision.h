#pragma once
// Collision: what a component hears in onCollisionEnter when one of its object's
// colliders first touches another solid collider. Everything is seen from the side
// that receives it: `collider` is the other one. The references are handles, so a
// component that keeps a Collision never holds a dangling pointer.

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Collider;
class Rigidbody;
class SceneObject;

struct Collision {
    Handle<Collider> collider;       // the other collider
    Handle<Rigidbody> rigidbody;     // the body it belongs to; empty when it is static
    Handle<SceneObject> object;      // the other collider's own object
    Handle<SceneObject> bodyObject;  // its body's object, or `object` when it is static
    Vec3 point{0, 0, 0};             // where they touch, in world space
    Vec3 normal{0, 0, 0};            // unit direction from the other toward the receiver
    // The receiver's velocity relative to the other's at the contact point, as it was
    // just before the contact; its length is the speed of the impact.
    Vec3 relativeVelocity{0, 0, 0};
};

}  // namespace kerbside

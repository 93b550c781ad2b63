#pragma once
// Ray queries: what a ray hit, and which colliders it may hit. By default a ray hits
// every collider, trigger volumes included, as the AI cars' sensors need; a ray that
// starts inside a collider does not hit that collider.

#include <functional>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    Handle<Collider> collider;       // the collider hit
    Handle<Rigidbody> rigidbody;     // the body it belongs to; empty when it is static
    Handle<SceneObject> object;      // the collider's own object
    Handle<SceneObject> bodyObject;  // the body's object, or `object` when it is static
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};  // of the surface hit, facing the ray
    float distance = 0;    // from the ray's origin
};

// One ray of a fan cast together (PhysicsWorld::raycastFan).
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
};

struct QueryFilter {
    bool includeTriggers = true;
    // When set, a collider it returns false for is passed through as if it were not
    // there: the nearest collider it accepts is the hit. It must not change the world.
    std::function<bool(const Collider&)> acceptHit;
};

}  // namespace kerbside

/*
 * Adapts the physics world's ray test to the interface that Bullet's vehicle code calls. The
 * constructor builds one filter around accepts(), and castRay() hands it to the world with each
 * ray and converts the hit to Bullet's types.
 */
#include "engine/vehicle/wheel_raycaster.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace kerbside {

using physics_detail::fromBullet;
using physics_detail::toBullet;

WheelRaycaster::WheelRaycaster(PhysicsWorld& world, const Handle<Rigidbody>& car) : world_(world), car_(car) {
    filter_.includeTriggers = false;  // the solid mask
    // The callback captures this, so the object must stay at one address; the deleted copy
    // operations ensure that.
    filter_.acceptHit = [this](const Collider& c) { return accepts(c); };
}

bool WheelRaycaster::accepts(const Collider& collider) const {
    const Rigidbody* body = collider.attachedRigidbody();
    if (body && body == car_.get()) return false;
    const int group = !body
                          ? PhysicsWorld::kStaticGroup
                          : (body->isKinematic ? PhysicsWorld::kKinematicGroup : PhysicsWorld::kDynamicGroup);
    return (group & ignored_) == 0;
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    const btVector3 along = to - from;
    const btScalar length = along.length();
    RaycastHit hit;
    // Written as !(length > 0) so that a NaN length is refused along with zero.
    if (!(length > 0) || !world_.raycast(fromBullet(from), fromBullet(along), length, hit, filter_))
        return nullptr;
    result.m_hitPointInWorld = toBullet(hit.point);
    result.m_hitNormalInWorld = toBullet(hit.normal);
    // Bullet expects a share of the ray: a hit 0.3 along a 0.6 ray gives 0.5.
    result.m_distFraction = hit.distance / length;
    return hit.collider.get();
}

}  // namespace kerbside

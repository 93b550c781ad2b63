#pragma once
// WheelRaycaster: how a car's wheels find the road. Each wheel casts one short ray down
// its suspension per fixed step through the physics world's exact ray test, against
// solid colliders only (PhysicsWorld::kSolidMask), never trigger volumes, so a rule
// zone lying flat on the road does not lift the car off its wheels. The rays pass
// through the car's own body and through any further groups the car asks them to
// ignore.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "engine/core/handle.h"
#include "engine/physics/raycast.h"

namespace kerbside {

class Collider;
class PhysicsWorld;
class Rigidbody;

class WheelRaycaster : public btVehicleRaycaster {
  public:
    WheelRaycaster(PhysicsWorld& world, const Handle<Rigidbody>& car);
    WheelRaycaster(const WheelRaycaster&) = delete;
    WheelRaycaster& operator=(const WheelRaycaster&) = delete;

    // Collision groups (PhysicsWorld's kStaticGroup, kDynamicGroup, kKinematicGroup)
    // the rays pass through.
    void setIgnoredGroups(int groups) { ignored_ = groups; }

    // The collider hit, or null; Bullet needs no more than "something". Called by
    // Bullet inside the physics step, when nothing waits to join the world.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  private:
    bool accepts(const Collider& collider) const;

    PhysicsWorld& world_;
    Handle<Rigidbody> car_;
    int ignored_ = 0;
    QueryFilter filter_;
};

}  // namespace kerbside

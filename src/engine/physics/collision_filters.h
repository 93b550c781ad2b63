#pragma once
// Internal: who pairs with whom in Bullet's broadphase (a pair needs each side's group
// in the other's mask). Kinematic bodies neither collide with static colliders nor
// with each other: nothing could move them, and the common engines report no such
// contacts. Static zones and static buildings never pair with each other at all.

#include "engine/physics/physics_world.h"

namespace kerbside::physics_detail {

inline constexpr int kStaticMask = PhysicsWorld::kDynamicGroup | PhysicsWorld::kBodyTriggerGroup;
inline constexpr int kStaticTriggerMask =
    PhysicsWorld::kDynamicGroup | PhysicsWorld::kKinematicGroup | PhysicsWorld::kBodyTriggerGroup;
inline constexpr int kDynamicMask = PhysicsWorld::kAllMask;
inline constexpr int kKinematicMask =
    PhysicsWorld::kStaticTriggerGroup | PhysicsWorld::kDynamicGroup | PhysicsWorld::kBodyTriggerGroup;
inline constexpr int kBodyTriggerMask = PhysicsWorld::kAllMask;

}  // namespace kerbside::physics_detail

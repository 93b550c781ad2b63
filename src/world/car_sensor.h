#pragma once
// What stops an AI car: the rule its sensor rays follow. A ray's hit counts for the
// object that owns the collider hit: the collider's body's object, or the collider's own
// object when it is static. A car stops for other traffic ("Traffic"), the player's car
// ("Player"), a lit red or yellow light zone ("Red", "Yellow") and a pedestrian crossing
// box with somebody on it ("PYes", "PYesYes").
//
// The rays pass through every trigger volume that cannot stop a car (rule zones, speed
// zones, checkpoints, parking bays, green light zones, a free crossing box "PNo"): the
// nearest hit is taken among solid colliders and the trigger volumes that do stop a car.
// Otherwise a learner standing correctly inside a stop zone would be hidden behind the
// zone's face, and the car behind would drive into them.

#include "engine/physics/raycast.h"

namespace kerbside {

class Collider;
class SceneObject;

// The object a hit on `collider` stands for.
const SceneObject& hitOwner(const Collider& collider);
// True for an object an AI car must stop in front of.
bool stopsCar(const SceneObject& object);
// The sensor rays' filter: solid colliders, and trigger volumes that stop a car.
bool sensorSees(const Collider& collider);
// A filter for PhysicsWorld::raycast built on sensorSees.
const QueryFilter& carSensorFilter();

}  // namespace kerbside

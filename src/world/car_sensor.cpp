#include "world/car_sensor.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "world/crossing_box.h"

namespace kerbside {

namespace {

// A trigger volume that blocks the road: a lit red or yellow light zone, or a crossing
// box somebody is on.
bool blockingZone(const SceneObject& o) {
    return o.compareTag("Red") || o.compareTag("Yellow") || crossing_box::occupied(o);
}

}  // namespace

const SceneObject& hitOwner(const Collider& collider) {
    if (const Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
    return collider.gameObject();
}

bool stopsCar(const SceneObject& object) {
    return object.compareTag("Traffic") || object.compareTag("Player") || blockingZone(object);
}

bool sensorSees(const Collider& collider) {
    return !collider.isTrigger || blockingZone(hitOwner(collider));
}

const QueryFilter& carSensorFilter() {
    // Stateless, so one filter serves every car of every runtime.
    static const QueryFilter filter{true, [](const Collider& c) { return sensorSees(c); }};
    return filter;
}

}  // namespace kerbside

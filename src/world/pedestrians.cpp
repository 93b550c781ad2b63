/*
 * Steps a walker or ghost car along its waypoints and keeps a list of the crossing boxes it stands
 * on. start fills the waypoint list that update hands to stepAlongPath every frame. The trigger
 * callbacks add to and remove from the box list and onDisable empties it, so a stepOnto made here
 * is matched by at most one stepOff.
 */
#include "world/pedestrians.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "world/crossing_box.h"
#include "world/waypoint_path.h"
#include "world/waypoint_stepper.h"

namespace kerbside {

void Pedestrians::reflect(TypeBuilder<Pedestrians>& t) {
    t.field("transformsWayPoints", &Pedestrians::transformsWayPoints);
    t.field("PathGroup", &Pedestrians::PathGroup);
    t.field("_me", &Pedestrians::_me);
    t.field("intAICounter", &Pedestrians::intAICounter);
    t.field("distFrompath", &Pedestrians::distFrompath);
    t.field("ifGhostcar", &Pedestrians::ifGhostcar);
    t.field("xvalue", &Pedestrians::xvalue);
    t.field("yvalue", &Pedestrians::yvalue);
    t.field("zvalue", &Pedestrians::zvalue);
}

void Pedestrians::start() {
    // A handle already set, for instance by the scene file, is kept.
    if (!_me) _me = gameObject().handle();
    transformsWayPoints = collectWaypoints(PathGroup.get());
}

// Resolved on each call, so if the object in _me is gone the turning falls back to this
// component's own transform.
Transform& Pedestrians::turned() {
    SceneObject* me = _me.get();
    return me ? me->transform() : transform();
}

void Pedestrians::update() {
    const float dt = static_cast<float>(runtime().time().deltaTime());
    // Only a ghost car is moved here; any other walker's own legs carry it.
    const std::optional<float> distance = ifGhostcar ? std::optional(kGhostSpeed * dt) : std::nullopt;
    const WaypointFollower follower{.owner = *this,
                                    .waypoints = transformsWayPoints,
                                    .index = intAICounter,
                                    .arrivalRadius = distFrompath,
                                    .mover = transform(),
                                    .turned = turned(),
                                    .fault = pathFault_};
    // A ghost car starts its next lap at once, without walking back.
    if (stepAlongPath(follower, distance, dt) == WaypointStep::Lapped && ifGhostcar)
        transform().setLocalPosition({xvalue, yvalue, zvalue});
}

void Pedestrians::onTriggerEnter(Collider& other) {
    SceneObject& zone = other.gameObject();
    if (!crossing_box::isBox(zone)) return;
    crossing_box::stepOnto(zone);
    // One entry per entry event: a box entered through two colliders is listed twice and needs two
    // exits.
    boxesUnderfoot_.push_back(zone.handle());
}

void Pedestrians::onTriggerExit(Collider& other) {
    SceneObject& zone = other.gameObject();
    if (!crossing_box::isBox(zone)) return;
    const auto it = std::find_if(boxesUnderfoot_.begin(), boxesUnderfoot_.end(),
                                 [&](const Handle<SceneObject>& h) { return h.get() == &zone; });
    if (it == boxesUnderfoot_.end()) return;
    // Erases a single entry to match the single stepOff below; dropping every equal entry would
    // leave later exits uncounted.
    boxesUnderfoot_.erase(it);
    crossing_box::stepOff(zone);
}

void Pedestrians::onDisable() {
    for (const Handle<SceneObject>& h : boxesUnderfoot_) {
        if (SceneObject* box = h.get()) crossing_box::stepOff(*box);
    }
    // Without this, a later exit or a second onDisable would step off the same boxes again.
    boxesUnderfoot_.clear();
}

}  // namespace kerbside

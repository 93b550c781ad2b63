/*
 * The trigger hooks in the header and the collision hook here all end in note(), which appends one
 * record per event to heard_ in arrival order.
 */
#include "app/event_watch.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace kerbside {

void EventWatch::onCollisionEnter(const Collision& collision) {
    Collider* other = collision.collider.get();
    // A collision whose collider handle no longer resolves goes unrecorded, since note() needs the
    // object.
    if (other) note(step::PhysicsEventKind::CollisionEnter, *other);
}

void EventWatch::note(step::PhysicsEventKind kind, Collider& other) {
    SceneObject& object = other.gameObject();
    const Rigidbody* body = object.getComponentInParent<Rigidbody>();
    // For a collider on a car's child object, the child and the car are both kept, so either can
    // match later.
    heard_.push_back(
        {kind, object.handle(), body ? body->gameObject().handle() : object.handle(), object.path()});
}

const char* eventWord(step::PhysicsEventKind kind) {
    switch (kind) {
        case step::PhysicsEventKind::TriggerEnter:
            return "enter";
        case step::PhysicsEventKind::TriggerStay:
            return "stay";
        case step::PhysicsEventKind::TriggerExit:
            return "exit";
        case step::PhysicsEventKind::CollisionEnter:
            return "collision";
    }
    return "?";
}

}  // namespace kerbside

#pragma once
// Internal: one trigger or collision event, buffered during the fixed step and
// delivered after it. Everything is held by handle, so an event whose collider or
// receiver went away before its turn is dropped, never run on freed memory.

#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/collision.h"

namespace kerbside {

class Runtime;

namespace physics_detail {

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct PhysicsEvent {
    EventKind kind = EventKind::TriggerEnter;
    Handle<Collider> receiver;         // the collider whose object hears the event
    Handle<SceneObject> receiverBody;  // the object of the receiver's body, if it has one
    Handle<Collider> other;
    Collision collision;  // CollisionEnter only
};

// Calls the hooks of every live component of each event's receiving object and, when
// it is another object, of the receiver's body's object. An event is dropped when
// either collider is no longer live; a component switched off or destroyed by an
// earlier callback of the same delivery hears nothing more.
void deliverEvents(Runtime& runtime, const std::vector<PhysicsEvent>& events);

}  // namespace physics_detail
}  // namespace kerbside

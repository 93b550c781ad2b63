#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_event.h"

namespace kerbside::physics_detail {

namespace {

// Destroys wait for the end of the frame; until then a component of an object on its
// way out is no longer live either.
bool live(const Component* c) {
    if (!c || !c->isActiveAndEnabled() || c->destroyRequested()) return false;
    for (const SceneObject* o = &c->gameObject(); o; o = o->parent())
        if (o->destroyRequested()) return false;
    return true;
}

void callHook(Runtime& runtime, Component& c, const PhysicsEvent& e, Collider& other) {
    switch (e.kind) {
        case EventKind::TriggerEnter:
            runtime.guard(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
            break;
        case EventKind::TriggerStay:
            runtime.guard(c, "onTriggerStay", [&] { c.onTriggerStay(other); });
            break;
        case EventKind::TriggerExit:
            runtime.guard(c, "onTriggerExit", [&] { c.onTriggerExit(other); });
            break;
        case EventKind::CollisionEnter:
            runtime.guard(c, "onCollisionEnter", [&] { c.onCollisionEnter(e.collision); });
            break;
    }
}

// The components are taken by handle first: a callback may add components, which hear
// from the next event on.
void deliverTo(Runtime& runtime, SceneObject& object, const PhysicsEvent& e, Collider& other,
               std::vector<Handle<Component>>& receivers) {
    receivers.clear();
    for (const auto& c : object.components()) receivers.push_back(c->handle());
    for (const auto& h : receivers) {
        Component* c = h.get();
        if (live(c)) callHook(runtime, *c, e, other);
    }
}

}  // namespace

void deliverEvents(Runtime& runtime, const std::vector<PhysicsEvent>& events) {
    std::vector<Handle<Component>> receivers;
    for (const PhysicsEvent& e : events) {
        Collider* self = e.receiver.get();
        Collider* other = e.other.get();
        if (!live(self) || !live(other)) continue;
        SceneObject& own = self->gameObject();
        deliverTo(runtime, own, e, *other, receivers);
        SceneObject* body = e.receiverBody.get();
        if (body && body != &own && live(self) && live(other))
            deliverTo(runtime, *body, e, *other, receivers);
    }
}

}  // namespace kerbside::physics_detail

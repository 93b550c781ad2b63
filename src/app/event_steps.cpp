// The scenario commands for physics events: raising a trigger or collision event
// between two objects as the physics world would raise it, and watching what an
// object's components hear.
//
// A raised event follows the physics world's pairing rules and its delivery: the pair
// is the first collider of each object that could make that event (a trigger and any
// collider, one of them on a body, for trigger events; two solid colliders, one of them
// on a dynamic body, for a collision), and both sides hear it, each told of the other's
// collider, on the collider's object and on its body's object.

#include <array>
#include <cmath>
#include <sstream>
#include <utility>

#include "app/event_watch.h"
#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_event.h"
#include "engine/physics/rigidbody.h"

namespace kerbside {

namespace {

using step::PhysicsEventKind;
constexpr std::size_t kEventKinds = 4;

// An object's colliders as the physics world counts them: its own, or, on a body's
// object, every collider of that body below it (a car's body shell on a child).
std::vector<Collider*> collidersOf(SceneObject& object) {
    std::vector<Collider*> own = object.getComponents<Collider>();
    if (!own.empty()) return own;
    const Rigidbody* body = object.getComponent<Rigidbody>();
    if (!body) return own;
    for (Collider* c : object.getComponentsInChildren<Collider>(true))
        if (c->gameObject().getComponentInParent<Rigidbody>() == body) own.push_back(c);
    return own;
}

Rigidbody* bodyOf(const Collider& c) {
    return c.gameObject().getComponentInParent<Rigidbody>();
}

bool pairs(PhysicsEventKind kind, const Collider& a, const Collider& b) {
    const Rigidbody* ba = bodyOf(a);
    const Rigidbody* bb = bodyOf(b);
    if (ba == bb && ba) return false;  // two parts of one body never meet
    if (kind != PhysicsEventKind::CollisionEnter) return (a.isTrigger || b.isTrigger) && (ba || bb);
    const auto dynamic = [](const Rigidbody* body) { return body && !body->isKinematic; };
    return !a.isTrigger && !b.isTrigger && (dynamic(ba) || dynamic(bb));
}

std::string rule(PhysicsEventKind kind) {
    return kind == PhysicsEventKind::CollisionEnter
               ? "a collision needs a solid collider on each, one of them on a dynamic Rigidbody"
               : "a trigger event needs a collider on each, one of them a trigger and one on a Rigidbody";
}

std::string listed(const std::vector<Collider*>& colliders) {
    std::string out;
    for (const Collider* c : colliders)
        out += (out.empty() ? "" : ", ") + c->typeName() + (c->isTrigger ? " (trigger)" : "") + " on " +
               c->gameObject().path();
    return out.empty() ? "no collider" : out;
}

// Destroys wait for the end of the frame; a collider on its way out hears nothing.
bool live(const Collider& c) {
    if (!c.isActiveAndEnabled() || c.destroyRequested()) return false;
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
        if (o->destroyRequested()) return false;
    return true;
}

Vec3 centre(const Collider& c) {
    return c.gameObject().transform().transformPoint(c.center);
}
Vec3 velocityOf(const Collider& c) {
    const Rigidbody* body = bodyOf(c);
    return body ? body->velocity() : Vec3{0, 0, 0};
}

physics_detail::EventKind engineKind(PhysicsEventKind kind) {
    switch (kind) {
        case PhysicsEventKind::TriggerEnter:
            return physics_detail::EventKind::TriggerEnter;
        case PhysicsEventKind::TriggerStay:
            return physics_detail::EventKind::TriggerStay;
        case PhysicsEventKind::TriggerExit:
            return physics_detail::EventKind::TriggerExit;
        case PhysicsEventKind::CollisionEnter:
            return physics_detail::EventKind::CollisionEnter;
    }
    return physics_detail::EventKind::TriggerEnter;
}

// The event as `receiver` hears it. A scripted collision touches midway between the
// colliders' centres, its normal points from the other toward the receiver, and its
// impact is the bodies' velocities now.
physics_detail::PhysicsEvent eventFor(PhysicsEventKind kind, Collider& receiver, Collider& other) {
    physics_detail::PhysicsEvent e;
    e.kind = engineKind(kind);
    e.receiver = handleOf(receiver);
    if (const Rigidbody* body = bodyOf(receiver)) e.receiverBody = body->gameObject().handle();
    e.other = handleOf(other);
    if (kind != PhysicsEventKind::CollisionEnter) return e;
    Collision& c = e.collision;
    c.collider = handleOf(other);
    c.object = other.gameObject().handle();
    const Rigidbody* otherBody = bodyOf(other);
    c.rigidbody = otherBody ? handleOf(*otherBody) : Handle<Rigidbody>();
    c.bodyObject = otherBody ? otherBody->gameObject().handle() : c.object;
    const Vec3 apart = centre(receiver) - centre(other);
    const float length = glm::length(apart);
    c.normal = std::isfinite(length) && length > 1e-6f ? apart / length : Vec3{0, 1, 0};
    c.point = (centre(receiver) + centre(other)) * 0.5f;
    c.relativeVelocity = velocityOf(receiver) - velocityOf(other);
    return e;
}

// Who hears an event on `c`: its object, and its body's object when that is another.
std::string hearers(const Collider& c) {
    std::string out = c.gameObject().path();
    if (const Rigidbody* body = bodyOf(c); body && &body->gameObject() != &c.gameObject())
        out += " and " + body->gameObject().path();
    return out;
}

const char* hookName(PhysicsEventKind kind) {
    switch (kind) {
        case PhysicsEventKind::TriggerEnter:
            return "onTriggerEnter";
        case PhysicsEventKind::TriggerStay:
            return "onTriggerStay";
        case PhysicsEventKind::TriggerExit:
            return "onTriggerExit";
        case PhysicsEventKind::CollisionEnter:
            return "onCollisionEnter";
    }
    return "?";
}

std::pair<Collider*, Collider*> firstPair(PhysicsEventKind kind, const std::vector<Collider*>& as,
                                          const std::vector<Collider*>& bs) {
    for (Collider* a : as)
        for (Collider* b : bs)
            if (pairs(kind, *a, *b)) return {a, b};
    return {nullptr, nullptr};
}

bool matches(const EventWatch::Heard& heard, const SceneObject* from) {
    return !from || heard.other.get() == from || heard.otherBody.get() == from;
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::RaiseEvent& s) {
    SceneObject* first = findObject(ctx.runtime, s.first);
    if (!first) return StepOutcome::failed(notFound(ctx.runtime, s.first));
    SceneObject* second = findObject(ctx.runtime, s.second);
    if (!second) return StepOutcome::failed(notFound(ctx.runtime, s.second));
    if (first == second)
        return StepOutcome::failed(s.first.spelled + " and " + s.second.spelled + " are the same object");
    const std::vector<Collider*> as = collidersOf(*first);
    const std::vector<Collider*> bs = collidersOf(*second);
    const auto [a, b] = firstPair(s.kind, as, bs);
    if (!a)
        return StepOutcome::failed("no pair of their colliders can make that event: " + rule(s.kind) + "; " +
                                   first->path() + " has " + listed(as) + ", " + second->path() + " has " +
                                   listed(bs));
    // The physics world never reports a collider switched off, and neither does a script.
    for (const Collider* c : {a, b})
        if (!live(*c))
            return StepOutcome::done(std::string("nobody heard it: the ") + c->typeName() + " on " +
                                     c->gameObject().path() + " is switched off or on its way out");
    physics_detail::deliverEvents(ctx.runtime, {eventFor(s.kind, *a, *b), eventFor(s.kind, *b, *a)});
    return StepOutcome::done(std::string(hookName(s.kind)) + " heard by " + hearers(*a) +
                             " (the other: " + b->gameObject().path() + ") and by " + hearers(*b) +
                             " (the other: " + a->gameObject().path() + ")");
}

StepOutcome runStep(StepContext& ctx, const step::Watch& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    if (object->getComponent<EventWatch>()) return StepOutcome::done(object->path() + " is watched already");
    object->addComponent<EventWatch>();
    return StepOutcome::done("watching the physics events that " + object->path() + " hears");
}

StepOutcome runStep(StepContext& ctx, const step::ExpectHeard& s) {
    SceneObject* object = findObject(ctx.runtime, s.object);
    if (!object) return StepOutcome::failed(notFound(ctx.runtime, s.object));
    const EventWatch* watch = object->getComponent<EventWatch>();
    if (!watch)
        return StepOutcome::failed(object->path() + " is not watched: write `watch " + s.object.spelled +
                                   "` before the events it should hear");
    SceneObject* from = nullptr;
    if (s.from) {
        from = findObject(ctx.runtime, *s.from);
        if (!from) return StepOutcome::failed(notFound(ctx.runtime, *s.from));
    }
    int count = 0;
    std::array<int, kEventKinds> byKind{};
    for (const EventWatch::Heard& heard : watch->heard()) {
        if (!matches(heard, from)) continue;
        ++byKind[static_cast<std::size_t>(heard.kind)];
        if (heard.kind == s.kind) ++count;
    }
    std::ostringstream seen;
    seen << object->path() << " heard " << eventWord(s.kind) << " " << count
         << (count == 1 ? " time" : " times");
    if (from) seen << " from " << from->path();
    seen << " (everything it heard" << (from ? " from " + from->path() : std::string()) << ":";
    for (std::size_t k = 0; k < kEventKinds; ++k)
        seen << (k ? ", " : " ") << eventWord(static_cast<PhysicsEventKind>(k)) << " " << byKind[k];
    seen << ")";
    if (count != s.count) seen << "; expected " << s.count;
    return StepOutcome::check(count == s.count, seen.str());
}

}  // namespace kerbside

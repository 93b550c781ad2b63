/*
 * Compares the collider pairs of this step with those of the last and writes the differences as
 * events. Trigger pairs come from the broadphase plus an exact overlap test and give enter, stay
 * and exit; solid contacts come from Bullet's manifolds and give enter alone. Both lists are kept
 * sorted by collider ids, so a single walk over old and new finds what changed. The stored pairs
 * hold raw pointers, so a collider that goes away has to be passed to forget, whose ids are purged
 * before the pairs are read again.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_state.h"

namespace kerbside::physics_detail {

namespace {

// The last test keeps colliders of one compound body from triggering each other; the middle one
// drops pairs where both are static.
bool triggerPairAllowed(const ColliderState& a, const ColliderState& b) {
    return (a.trigger || b.trigger) && (a.body || b.body) && a.body != b.body;
}

bool onDynamicBody(const ColliderState& c) {
    return c.body && !c.body->applied.isKinematic;
}

// Something must be able to move under the contact, so at least one side needs a body that is not
// kinematic.
bool contactAllowed(const ColliderState& a, const ColliderState& b) {
    return !a.trigger && !b.trigger && a.body != b.body && (onDynamicBody(a) || onDynamicBody(b));
}

// Two colliders part for good once more than this apart (by their bounding boxes): the
// solver's bounce opens gaps of a few centimetres between bodies that push each other.
constexpr btScalar kPartingGap = 0.2f;

// A collider out of the world counts as parted before its shape is looked at. The gap widens only
// one of the boxes, so it is the whole distance allowed on each axis: faces 0.15 apart are still
// close, 0.25 apart are not.
bool stillClose(const ColliderState& a, const ColliderState& b) {
    if (!a.inWorld || !b.inWorld) return false;
    btVector3 minA, maxA, minB, maxB;
    a.bulletShape->getAabb(worldPose(a), minA, maxA);
    b.bulletShape->getAabb(worldPose(b), minB, maxB);
    const btVector3 gap(kPartingGap, kPartingGap, kPartingGap);
    return TestAabbAgainstAabb2(minA - gap, maxA + gap, minB, maxB);
}

// Calls visit(ColliderState&) for each collider of `object` that may touch `other`: of
// a chunk, only those whose bounds meet other's.
template <class F>
void forEachColliderNear(const btCollisionObject* object, const btCollisionObject* other, F&& visit) {
    // The kind tells what the user pointer points to, so each cast must match its case.
    switch (kindOf(object)) {
        case ObjectKind::StaticCollider:
        case ObjectKind::Trigger:
            visit(*static_cast<ColliderState*>(object->getUserPointer()));
            break;
        case ObjectKind::Body:
            for (ColliderState* c : static_cast<BodyState*>(object->getUserPointer())->solids) visit(*c);
            break;
        case ObjectKind::SolidChunk:
        case ObjectKind::TriggerChunk: {
            const auto& chunk = *static_cast<const StaticChunk*>(object->getUserPointer());
            // The broadphase's own box for the other object, compared with each member's stored
            // bounds, so a chunk does not offer all its colliders to the exact test.
            const btBroadphaseProxy& near = *other->getBroadphaseHandle();
            for (std::size_t i = 0; i < chunk.members.size(); ++i) {
                const auto& b = chunk.bounds[i].corners;
                if (TestAabbAgainstAabb2(b[0], b[1], near.m_aabbMin, near.m_aabbMax))
                    visit(*chunk.members[i]);
            }
            break;
        }
        case ObjectKind::None:
            break;
    }
}

Handle<SceneObject> bodyObjectOf(const ColliderState& c) {
    return c.body ? c.body->rb.gameObject().handle() : Handle<SceneObject>{};
}

PhysicsEvent eventFor(EventKind kind, ColliderState& receiver, ColliderState& other) {
    PhysicsEvent e;
    e.kind = kind;
    e.receiver = handleOf(receiver.collider);
    e.receiverBody = bodyObjectOf(receiver);
    e.other = handleOf(other.collider);
    return e;
}

// Each side hears of the other, with a, the lower id, as the first receiver.
void pushBothSides(std::vector<PhysicsEvent>& events, EventKind kind, ColliderState& a, ColliderState& b) {
    events.push_back(eventFor(kind, a, b));
    events.push_back(eventFor(kind, b, a));
}

// Builds what one receiver is told about the other side. The normal and velocity must already be
// turned to the receiver's view.
Collision describe(ColliderState& other, const btVector3& point, const btVector3& normal,
                   const btVector3& velocity) {
    Collision c;
    c.collider = handleOf(other.collider);
    c.object = other.collider.gameObject().handle();
    if (other.body) {
        c.rigidbody = handleOf(other.body->rb);
        c.bodyObject = other.body->rb.gameObject().handle();
    } else {
        c.bodyObject = c.object;
    }
    c.point = fromBullet(point);
    c.normal = fromBullet(normal);
    c.relativeVelocity = fromBullet(velocity);
    return c;
}

}  // namespace

// Puts the lower id first, so that a pair met in either order compares equal: ids 7 and 3 give lo
// 3 and hi 7. The ids are copied so that dropForgotten can match pairs without reading their
// colliders.
ContactTracker::Pair ContactTracker::makePair(ColliderState& x, ColliderState& y) {
    Pair p;
    const bool xFirst = x.id < y.id;
    p.a = xFirst ? &x : &y;
    p.b = xFirst ? &y : &x;
    p.lo = p.a->id;
    p.hi = p.b->id;
    return p;
}

// The order matters. Forgotten colliders go first because the diffs follow the stored pointers,
// and each find fills current_, which its diff must use up before the next find clears it. Trigger
// events therefore come before contact events.
void ContactTracker::update(btCollisionWorld& world, std::vector<PhysicsEvent>& events) {
    dropForgotten();
    findTriggerPairs(world);
    diffTriggers(events);
    findContacts(world);
    diffContacts(events);
}

void ContactTracker::findTriggerPairs(btCollisionWorld& world) {
    current_.clear();
    const btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* o0 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        // Solid pairs are left to findContacts, which reads them from the manifolds.
        if (!holdsTriggers(o0) && !holdsTriggers(o1)) continue;
        forEachColliderNear(o0, o1, [&](ColliderState& a) {
            forEachColliderNear(o1, o0, [&](ColliderState& b) {
                if (triggerPairAllowed(a, b) && shapesOverlap(a.shape, worldPose(a), b.shape, worldPose(b)))
                    current_.push_back(makePair(a, b));
            });
        });
    }
    // diffTriggers walks both lists side by side and needs them in this same order.
    std::sort(current_.begin(), current_.end(),
              [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
}

void ContactTracker::diffTriggers(std::vector<PhysicsEvent>& events) {
    auto before = [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    std::size_t i = 0, j = 0;
    while (i < triggers_.size() || j < current_.size()) {
        // The smaller key exists in one list only: in the old it has ended, in the new it has
        // begun, and equal keys go on. Old (1,2), (1,5) and new (1,5), (2,3) give exit, stay and
        // enter in turn.
        if (j == current_.size() || (i < triggers_.size() && before(triggers_[i], current_[j]))) {
            pushBothSides(events, EventKind::TriggerExit, *triggers_[i].a, *triggers_[i].b);
            ++i;
        } else if (i == triggers_.size() || before(current_[j], triggers_[i])) {
            pushBothSides(events, EventKind::TriggerEnter, *current_[j].a, *current_[j].b);
            ++j;
        } else {
            pushBothSides(events, EventKind::TriggerStay, *current_[j].a, *current_[j].b);
            ++i;
            ++j;
        }
    }
    // The counts must be moved while triggers_ still holds the old pairs. After the swap current_
    // holds those, and the next find clears them.
    recount(triggers_, current_);
    std::swap(triggers_, current_);
}

void ContactTracker::findContacts(btCollisionWorld& world) {
    current_.clear();
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            // The index picks the collider within an object made of several; a point that leads to
            // no collider is skipped below.
            ColliderState* c0 = colliderAt(manifold->getBody0(), point.m_index0);
            ColliderState* c1 = colliderAt(manifold->getBody1(), point.m_index1);
            if (!c0 || !c1 || !contactAllowed(*c0, *c1)) continue;
            Pair p = makePair(*c0, *c1);
            // Bullet's normal points from body 1 toward body 0; ours from b toward a.
            p.normal = p.a == c0 ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            p.point = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5);
            p.distance = point.getDistance();
            // a's velocity relative to b's, matching the normal's direction from b toward a;
            // diffContacts negates both for the other receiver.
            p.relativeVelocity = impactVelocity(*p.a, p.point) - impactVelocity(*p.b, p.point);
            current_.push_back(p);
        }
    }
    // The deepest point of each pair describes its contact.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        if (x.lo != y.lo) return x.lo < y.lo;
        if (x.hi != y.hi) return x.hi < y.hi;
        // Penetration is a negative distance, so the deepest point sorts first and is the one
        // unique keeps: of -0.03 and 0.01, -0.03 stays.
        return x.distance < y.distance;
    });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.lo == y.lo && x.hi == y.hi; }),
                   current_.end());
}

// Reports only new contacts. A pair that stops touching is carried along silently while it stays
// close, so a small bounce does not bring a second enter event.
void ContactTracker::diffContacts(std::vector<PhysicsEvent>& events) {
    auto before = [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    // Filled in walking order, so it comes out sorted as the next step's walk needs.
    std::vector<Pair> next;
    next.reserve(current_.size() + contacts_.size());
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < current_.size()) {
        if (j == current_.size() || (i < contacts_.size() && before(contacts_[i], current_[j]))) {
            // Touching last step, not now: the same contact while the two stay close.
            const Pair& p = contacts_[i++];
            // The rule is checked again because a body may have become kinematic since the contact
            // began.
            if (contactAllowed(*p.a, *p.b) && stillClose(*p.a, *p.b)) next.push_back(p);
        } else if (i == contacts_.size() || before(current_[j], contacts_[i])) {
            const Pair& p = current_[j++];
            PhysicsEvent toA = eventFor(EventKind::CollisionEnter, *p.a, *p.b);
            toA.collision = describe(*p.b, p.point, p.normal, p.relativeVelocity);
            PhysicsEvent toB = eventFor(EventKind::CollisionEnter, *p.b, *p.a);
            toB.collision = describe(*p.a, p.point, -p.normal, -p.relativeVelocity);
            events.push_back(std::move(toA));
            events.push_back(std::move(toB));
            next.push_back(p);
        } else {
            // Still touching: the fresh point replaces the old one without an event.
            next.push_back(current_[j++]);
            ++i;
        }
    }
    recount(contacts_, next);
    contacts_ = std::move(next);
}

// pairCount is the number of stored pairs, triggers and contacts together, that a collider is in.
// A pair in both lists loses one and gains one, so its count ends unchanged.
void ContactTracker::recount(const std::vector<Pair>& before, const std::vector<Pair>& after) {
    for (const Pair& p : before) {
        --p.a->pairCount;
        --p.b->pairCount;
    }
    for (const Pair& p : after) {
        ++p.a->pairCount;
        ++p.b->pairCount;
    }
}

// Only the id is noted, so the collider may be destroyed straight after. A count of zero means no
// stored pair points to it, and resetting it makes a repeated call do nothing.
void ContactTracker::forget(ColliderState& collider) {
    if (collider.pairCount == 0) return;
    forgotten_.push_back(collider.id);
    collider.pairCount = 0;
}

// Removes the pairs of forgotten colliders without any exit event. A forgotten side had its count
// zeroed in forget, so only the side that remains is reduced.
void ContactTracker::dropForgotten() {
    if (forgotten_.empty()) return;
    // binary_search needs the ids in order.
    std::sort(forgotten_.begin(), forgotten_.end());
    auto gone = [&](std::uint64_t id) {
        return std::binary_search(forgotten_.begin(), forgotten_.end(), id);
    };
    // A forgotten collider may be destroyed already: only the other side is read.
    auto drop = [&](std::vector<Pair>& pairs) {
        std::erase_if(pairs, [&](const Pair& p) {
            const bool goneA = gone(p.lo), goneB = gone(p.hi);
            if (!goneA && !goneB) return false;
            if (!goneA) --p.a->pairCount;
            if (!goneB) --p.b->pairCount;
            return true;
        });
    };
    drop(triggers_);
    drop(contacts_);
    forgotten_.clear();
}

// Forgotten pairs go first because recount writes through both pointers of every pair left. The
// remaining colliders then have their counts taken back before the lists are emptied.
void ContactTracker::clear() {
    dropForgotten();
    recount(triggers_, {});
    recount(contacts_, {});
    triggers_.clear();
    contacts_.clear();
}

}  // namespace kerbside::physics_detail

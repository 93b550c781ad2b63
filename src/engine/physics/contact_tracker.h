#pragma once
// Internal: which trigger pairs are inside each other and which solid pairs touch,
// step by step, and the events that the changes make.
//
// Trigger pairs follow the common engines: a trigger and any other collider, at least
// one of them on a body (kinematic bodies count), never two colliders of one body.
// Candidates come from Bullet's broadphase pair cache, brought up to date after the
// step; each is confirmed by an exact overlap test of the two shapes, so "inside" is
// what the shapes are now, never a contact point left from an earlier step. Contacts
// come from Bullet's contact manifolds, between solid colliders where at least one
// side is a dynamic body; a contact lasts until the two part by more than a bounce, so
// a car pushing another is one contact, not one per wobble of the solver. Pairs are kept sorted by collider
// id, so events come out in the same order on every run.

#include <cstdint>
#include <vector>

#include <LinearMath/btVector3.h>

#include "engine/physics/physics_event.h"

class btCollisionWorld;

namespace kerbside::physics_detail {

struct ColliderState;

class ContactTracker {
  public:
    // Reads this step's overlaps and contacts and appends their events: enter, stay
    // and exit for trigger pairs, enter for new contacts.
    void update(btCollisionWorld& world, std::vector<PhysicsEvent>& events);
    // Forgets every pair of a collider leaving the world, without events. The pairs are
    // dropped at the next update (or clear), all leavers in one pass: a scene unloading
    // N colliders with pairs costs one walk of the pairs, not N. Until then the pairs
    // are never read through the leaver, which may be destroyed; its id (never given
    // again) names it.
    void forget(ColliderState& collider);
    void clear();

  private:
    struct Pair {
        std::uint64_t lo = 0;  // collider ids, lo < hi
        std::uint64_t hi = 0;
        ColliderState* a = nullptr;  // the collider with id lo
        ColliderState* b = nullptr;
        // Contacts only, seen from a.
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
        btVector3 relativeVelocity{0, 0, 0};
        btScalar distance = 0;
    };
    static Pair makePair(ColliderState& x, ColliderState& y);
    void findTriggerPairs(btCollisionWorld& world);
    void findContacts(btCollisionWorld& world);
    void diffTriggers(std::vector<PhysicsEvent>& events);
    void diffContacts(std::vector<PhysicsEvent>& events);
    void dropForgotten();
    static void recount(const std::vector<Pair>& before, const std::vector<Pair>& after);

    std::vector<Pair> triggers_;
    std::vector<Pair> contacts_;
    std::vector<Pair> current_;
    std::vector<std::uint64_t> forgotten_;  // ids of colliders whose pairs are to go
};

}  // namespace kerbside::physics_detail

// Colliders and bodies joining and leaving the physics world.

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_filters.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_chunks.h"
#include "engine/physics/world_state.h"

namespace kerbside {

using namespace physics_detail;

void PhysicsWorld::addCollider(Collider& collider) {
    ColliderState& s = *collider.state_;
    if (s.pending || s.inWorld) return;
    // Ids rise with each add and settle ties between ray hits at one distance. requeue keeps the
    // old id, so a refreshed collider keeps its rank.
    s.id = ++nextColliderId_;
    s.pending = true;
    pendingColliders_.push_back(handleOf(collider));
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderState& s = *collider.state_;
    // The queued handle stays in the list; only the flag says that the collider no longer waits.
    s.pending = false;
    tracker_.forget(s);
    if (s.inWorld) detach(s);
}

// A collider in the world is taken out and queued again with its new fields. One already waiting
// needs nothing, since joinCollider reads the fields when it joins. Unlike removeCollider, this
// leaves the tracker's pairs alone.
void PhysicsWorld::refreshCollider(Collider& collider) {
    ColliderState& s = *collider.state_;
    if (s.inWorld) {
        detach(s);
        requeue(s);
    } else if (!s.pending && collider.isActiveAndEnabled()) {
        addCollider(collider);  // it could not join before: try again with its fields now
    }
}

void PhysicsWorld::addBody(Rigidbody& body) {
    BodyState& b = *body.state_;
    if (b.pending || b.inWorld) return;
    b.pending = true;
    pendingBodies_.push_back(handleOf(body));
}

void PhysicsWorld::removeBody(Rigidbody& body) {
    BodyState& b = *body.state_;
    b.pending = false;
    if (!b.inWorld) return;
    b.inWorld = false;
    // Emptied, not erased, so the indices of the other bodies stay right: A, B, C becomes A, null,
    // C until closeBodyList makes it A, C and renumbers C to 1.
    bodies_[b.index] = nullptr;
    bodyHoles_ = true;
    --bodyCount_;
    // Asked separately, because a joined body enters Bullet only in rebuildBody and may leave
    // before that.
    if (b.body->isInWorld()) world_->removeRigidBody(b.body.get());
    // Its colliders join whatever owns them now: a body further up, or the static world.
    std::vector<ColliderState*> members = b.solids;
    // Works on a copy of both lists, as detach empties the slots of the originals.
    members.insert(members.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderState* c : members) {
        if (!c) continue;  // left earlier, before its slot was closed up
        detach(*c);
        requeue(*c);
    }
}

void PhysicsWorld::closeBodyList() {
    if (!bodyHoles_) return;
    bodyHoles_ = false;
    std::erase(bodies_, nullptr);
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index = i;
}

void PhysicsWorld::requeue(ColliderState& collider) {
    collider.pending = true;
    pendingColliders_.push_back(handleOf(collider.collider));
}

// Climbs from the collider's own object to the root and takes the first body that is in the world,
// so the nearest one wins and one still waiting or switched off is passed over. Null means the
// collider is static. The count check spares the climb when there are no bodies.
PhysicsWorld::BodyState* PhysicsWorld::ownerOf(const Collider& collider) const {
    if (bodyCount_ == 0) return nullptr;
    for (const SceneObject* o = &collider.gameObject(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            if (rb && rb->state_->inWorld) return rb->state_.get();
        }
    }
    return nullptr;
}

void PhysicsWorld::joinBody(BodyState& b) {
    b.pending = false;
    // Set, like the count below, before the walk at the end: ownerOf finds this body only when
    // both are in place.
    b.inWorld = true;
    closeBodyList();  // joins after every body still in the world
    b.index = bodies_.size();
    bodies_.push_back(&b);
    ++bodyCount_;
    syncSettings(b, true);
    // Placed where its transform is, at rest: a kinematic body's first move starts here.
    const Transform& t = b.rb.transform();
    const btTransform pose = toBullet(t.position(), t.rotation());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.seenVersion = t.version();
    // Set even without colliders, since rebuildBody is what puts the body into Bullet.
    b.rebuild = true;
    // Colliders below it that belong to a body further up, or to the static world, are
    // now its own.
    b.rb.gameObject().walk([&](SceneObject& o) {
        for (const auto& component : o.components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            // Compares the recorded owner with the one found now. Colliders under a nearer body
            // further down still match and are left where they are.
            if (c && c->state_->inWorld && c->state_->body != ownerOf(*c)) {
                detach(*c->state_);
                requeue(*c->state_);
            }
        }
        return true;
    });
}

// Finds the owner, measures the collider in that owner's frame (or the world's when static),
// builds its shape and files it in one of three places: the static world, the body's triggers, or
// the body's solids. On an error nothing is filed and it is neither pending nor in the world, the
// state in which refreshCollider tries again.
void PhysicsWorld::joinCollider(ColliderState& s) {
    s.pending = false;
    Collider& c = s.collider;
    BodyState* owner = ownerOf(c);
    const std::optional<Frame> frame =
        owner ? frameInBody(c.gameObject(), owner->rb.gameObject()) : worldFrame(c.transform());
    ColliderShape shape;
    std::string error;
    if (!frame)
        error = "it is nested too deep below its Rigidbody";
    else if (!math::finite(c.center))
        error = "its center is not finite";
    else
        c.shapeFor(frame->scale, shape, error);
    if (!error.empty()) {
        runtime_.log().error(
            c.typeName() + " on " + c.gameObject().path() + ": " + error +
            "; it stays out of the physics world until it is refreshed or switched on again");
        tracker_.forget(s);  // a collider refreshed into a bad shape ends its pairs
        return;
    }
    s.frame = *frame;
    s.shape = shape;
    s.trigger = c.isTrigger;
    s.body = owner;
    s.transform = &c.transform();
    s.pose = shapePose(s.frame, c.center);
    s.bulletShape = makeBulletShape(shape);
    s.inWorld = true;
    ++colliderCount_;
    if (!owner) {
        addStatic(s);
    } else if (s.trigger) {
        addCarried(s, *owner);
    } else {
        // A solid gets no Bullet object of its own: it becomes a child of the body's compound at
        // the next rebuildBody. The slot lets detach find it without a search.
        s.slot = owner->solids.size();
        owner->solids.push_back(&s);
        owner->rebuild = true;
        owner->carriedKnown = false;
    }
}

void PhysicsWorld::addStatic(ColliderState& s) {
    // The chunks refuse a collider larger than a square, which then gets its own object.
    if (!chunks_->add(s)) addStaticObject(s);
    s.staticIndex = statics_.size();
    // Keeps the transform's version at joining, so that a later move can be noticed.
    statics_.push_back({s.transform, s.transform->version(), &s});
}

void PhysicsWorld::addStaticObject(ColliderState& s) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.bulletShape.get());
    object->setWorldTransform(s.pose);
    object->setUserIndex(static_cast<int>(s.trigger ? ObjectKind::Trigger : ObjectKind::StaticCollider));
    object->setUserPointer(&s);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (s.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Asleep, Bullet leaves its bounds alone; syncMovedStatics updates one that moves.
    object->setActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(object.get(), s.trigger ? kStaticTriggerGroup : kStaticGroup,
                               s.trigger ? kStaticTriggerMask : kStaticMask);
    s.object = std::move(object);
}

void PhysicsWorld::addCarried(ColliderState& s, BodyState& b) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(s.bulletShape.get());
    // The stored pose is relative to the body: with the body unturned at (10, 0, 0), a trigger at
    // (0, 0, 2) starts at (10, 0, 2).
    object->setWorldTransform(b.body->getWorldTransform() * s.pose);
    object->setUserIndex(static_cast<int>(ObjectKind::Trigger));
    object->setUserPointer(&s);
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Asleep too: Bullet leaves its bounds alone, and syncAfterStep moves it with its body.
    object->setActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(object.get(), kBodyTriggerGroup, kBodyTriggerMask);
    s.object = std::move(object);
    s.slot = b.triggers.size();
    b.triggers.push_back(&s);
    b.carriedKnown = false;
}

// Undoes joinCollider for whichever place the collider was filed in, and leaves `pending` to the
// caller. Bullet objects and chunk children go before the shape is freed, because they point at
// it.
void PhysicsWorld::detach(ColliderState& s) {
    if (s.object) world_->removeCollisionObject(s.object.get());
    s.object.reset();
    if (!s.body) {
        if (s.chunk) chunks_->remove(s);
        // The last entry fills the gap and is told its new index; for the last entry itself this
        // changes nothing.
        statics_[s.staticIndex] = statics_.back();
        statics_[s.staticIndex].collider->staticIndex = s.staticIndex;
        statics_.pop_back();
    } else {
        // The slot empties now and closes at the next step or query: order kept, and no
        // rebuild per collider when a body with thousands leaves.
        BodyState& b = *s.body;
        (s.trigger ? b.triggers : b.solids)[s.slot] = nullptr;
        b.holes = true;
        b.carriedKnown = false;
        if (!s.trigger) {
            b.retiredShapes.push_back(std::move(s.bulletShape));  // the compound points at it
            b.rebuild = true;
        }
        holes_ = true;
    }
    s.body = nullptr;
    // For a body's solid this is already empty, its shape having moved to the retired list.
    s.bulletShape.reset();
    s.inWorld = false;
    --colliderCount_;
}

void PhysicsWorld::closeSlots(BodyState& b) {
    if (!b.holes) return;
    b.holes = false;
    for (auto* list : {&b.solids, &b.triggers}) {
        std::erase(*list, nullptr);
        // Order is kept and each slot renumbered, so detach still hits the right entry.
        for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->slot = i;
    }
}

// Builds a fresh compound from the body's solids. The body is out of Bullet meanwhile, and is
// added again with the group and mask that fit its settings now. Closing the slots comes first,
// since the loop below uses each entry without a null check.
void PhysicsWorld::rebuildBody(BodyState& b) {
    closeSlots(b);
    b.rebuild = false;
    ++compoundBuilds_;
    btRigidBody& body = *b.body;
    if (body.isInWorld()) world_->removeRigidBody(&body);
    std::unique_ptr<btCompoundShape> compound;
    if (!b.solids.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            compound->addChildShape(b.solids[i]->pose, b.solids[i]->bulletShape.get());
            b.solids[i]->childIndex = static_cast<int>(i);
        }
    }
    // The body gets its new shape before the old compound is freed on the next line, so it never
    // points at a freed one.
    body.setCollisionShape(compound ? static_cast<btCollisionShape*>(compound.get()) : &b.empty);
    b.compound = std::move(compound);
    b.retiredShapes.clear();  // the old compound went with the line above
    applyMass(b);
    if (!b.inWorld) return;
    const bool kinematic = b.applied.isKinematic;
    // With no solids the mask is 0: the body pairs with nothing but is still in the world and can
    // move.
    const int mask = b.solids.empty() ? 0 : (kinematic ? kKinematicMask : kDynamicMask);
    world_->addRigidBody(&body, kinematic ? kKinematicGroup : kDynamicGroup, mask);
}

}  // namespace kerbside

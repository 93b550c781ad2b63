// Bodies and moved colliders around the Bullet step: fields and poses read before it,
// dynamic poses written back after it.

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_chunks.h"
#include "engine/physics/world_state.h"

namespace kerbside {

using namespace physics_detail;

namespace {

// Bullet keeps (1 - damping)^dt of a velocity each step; a drag d keeps e^-d of it over
// a second whatever the step.
btScalar dampingFor(float drag) {
    return btScalar(1) - std::exp(-static_cast<btScalar>(drag));
}

btVector3 freeAxes(std::int32_t constraints, int firstFlag) {
    auto free = [&](int axis) { return (constraints & (firstFlag << axis)) ? btScalar(0) : btScalar(1); };
    return {free(0), free(1), free(2)};
}

bool positiveNumber(float v) {
    return std::isfinite(v) && v > 0;
}
bool nonNegativeNumber(float v) {
    return std::isfinite(v) && v >= 0;
}

}  // namespace

void PhysicsWorld::syncBodiesBeforeStep() {
    for (BodyState* b : bodies_) {
        if (!b) continue;  // left since the list was last closed up
        syncSettings(*b, false);
        syncPose(*b);
        syncCarriedColliders(*b);
        btRigidBody& body = *b->body;
        b->awakeBeforeStep = body.isActive();
        if (b->applied.isKinematic) continue;
        // A frozen axis keeps no velocity along it, whatever set one.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        b->stepLinear = body.getLinearVelocity();
        b->stepAngular = body.getAngularVelocity();
    }
}

void PhysicsWorld::syncSettings(BodyState& b, bool force) {
    const Rigidbody& rb = b.rb;
    const BodySettings fields{rb.mass,       rb.drag,        rb.angularDrag,
                              rb.useGravity, rb.isKinematic, rb.constraints};
    if (!force && fields == b.seen) return;
    b.seen = fields;

    BodySettings next = b.applied;
    const std::string where = "Rigidbody on " + rb.gameObject().path() + ": ";
    auto refuse = [&](const char* field, float value, const char* rule, float kept) {
        runtime_.log().error(where + field + " " + std::to_string(value) + " refused: it must be " + rule +
                             "; keeping " + std::to_string(kept));
    };
    if (positiveNumber(fields.mass))
        next.mass = fields.mass;
    else
        refuse("mass", fields.mass, "above 0", next.mass);
    if (nonNegativeNumber(fields.drag))
        next.drag = fields.drag;
    else
        refuse("drag", fields.drag, "0 or more", next.drag);
    if (nonNegativeNumber(fields.angularDrag))
        next.angularDrag = fields.angularDrag;
    else
        refuse("angularDrag", fields.angularDrag, "0 or more", next.angularDrag);
    next.useGravity = fields.useGravity;
    next.isKinematic = fields.isKinematic;
    next.constraints = fields.constraints & kFreezeAll;
    if (next.constraints != fields.constraints)
        runtime_.log().error(where + "constraints " + std::to_string(fields.constraints) +
                             " has flags that name no axis; they are ignored");

    const bool kindChanged = force || next.isKinematic != b.applied.isKinematic;
    b.applied = next;
    btRigidBody& body = *b.body;
    if (kindChanged) {
        const int flags = body.getCollisionFlags();
        body.setCollisionFlags(next.isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT
                                                : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Kinematic bodies never sleep: they move whenever their transform does.
        body.forceActivationState(next.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    applyMass(b);
    body.setGravity(btVector3(0, next.useGravity ? kGravity : 0, 0));
    body.setDamping(dampingFor(next.drag), dampingFor(next.angularDrag));
    body.setLinearFactor(freeAxes(next.constraints, kFreezePositionX));
    body.setAngularFactor(freeAxes(next.constraints, kFreezeRotationX));
    if (!next.isKinematic) body.activate(true);  // a released body falls at once
    // A new kind means a new filter group: the body rejoins Bullet's world.
    if (kindChanged && !force) rebuildBody(b);
}

void PhysicsWorld::applyMass(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.applied.isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // A body without solid colliders turns like a ball of half a unit.
        btVector3 inertia(0.1f * b.applied.mass, 0.1f * b.applied.mass, 0.1f * b.applied.mass);
        if (b.compound) b.compound->calculateLocalInertia(b.applied.mass, inertia);
        body.setMassProps(b.applied.mass, inertia);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::syncPose(BodyState& b) {
    Transform& t = b.rb.transform();
    btRigidBody& body = *b.body;
    btTransform target;
    if (b.movePosition || b.moveRotation) {
        target = body.getWorldTransform();
        if (b.movePosition) target.setOrigin(toBullet(*b.movePosition));
        if (b.moveRotation) target.setRotation(toBullet(*b.moveRotation));
        b.movePosition.reset();
        b.moveRotation.reset();
        b.moved = true;
    } else if (t.version() != b.seenVersion) {
        target = toBullet(t.position(), t.rotation());
        b.seenVersion = t.version();
    } else {
        return;
    }
    // A kinematic body travels there, and Bullet derives its velocity from the move; a
    // dynamic one is put there.
    body.setWorldTransform(target);
    if (!b.applied.isKinematic) {
        body.setInterpolationWorldTransform(target);
        body.activate(true);
    }
}

void PhysicsWorld::syncCarriedColliders(BodyState& b) {
    const SceneObject& bodyObject = b.rb.gameObject();
    const Vec3 scale = bodyObject.transform().lossyScale();
    // A collider on the body's own object has no pose of its own on it: only the body's
    // scale can move it. Most cars are one such collider, and skip the walk.
    if (b.carriedKnown && b.carriedOnOwnObject && scale == b.carriedScale) return;
    moved_.clear();
    bool ownObject = true;
    for (auto* list : {&b.solids, &b.triggers}) {
        for (ColliderState* c : *list) {
            const SceneObject& object = c->collider.gameObject();
            ownObject = ownObject && &object == &bodyObject;
            const std::optional<Frame> frame = frameInBody(object, bodyObject);
            if (!frame || *frame != c->frame) moved_.push_back(c);
        }
    }
    // A collider that moved on its body, or left it, joins again as it is now.
    for (ColliderState* c : moved_) {
        detach(*c);
        requeue(*c);
    }
    if (!moved_.empty()) return;  // the lists changed: walked again next step
    b.carriedKnown = true;
    b.carriedOnOwnObject = ownObject;
    b.carriedScale = scale;
}

void PhysicsWorld::syncMovedStatics() {
    moved_.clear();
    for (const StaticWatch& w : statics_)
        if (w.transform->version() != w.seenVersion) moved_.push_back(w.collider);
    for (ColliderState* c : moved_) {
        StaticWatch& watch = statics_[c->staticIndex];
        const Frame frame = worldFrame(*c->transform);
        watch.seenVersion = c->transform->version();
        // A new scale may mean a new shape, and a new parent a body that now owns it.
        if (frame.scale != c->frame.scale || ownerOf(c->collider)) {
            detach(*c);
            requeue(*c);
            continue;
        }
        c->frame = frame;
        c->pose = shapePose(frame, c->collider.center);
        if (c->chunk) {
            chunks_->move(*c);
        } else {
            c->object->setWorldTransform(c->pose);
            world_->updateSingleAabb(c->object.get());
        }
    }
    chunks_->refresh();
}

void PhysicsWorld::syncAfterStep() {
    for (BodyState* b : bodies_) {
        if (!b) continue;
        btRigidBody& body = *b->body;
        const bool writeBack = b->applied.isKinematic ? b->moved : (b->awakeBeforeStep || body.isActive());
        if (writeBack) {
            Transform& t = b->rb.transform();
            const btTransform& pose = body.getWorldTransform();
            t.setPositionAndRotation(fromBullet(pose.getOrigin()), fromBullet(pose.getRotation()));
            b->seenVersion = t.version();
        }
        b->moved = false;
        for (ColliderState* c : b->triggers) {
            c->object->setWorldTransform(body.getWorldTransform() * c->pose);
            world_->updateSingleAabb(c->object.get());
        }
        // Bullet's broadphase adds the pairs a moved bound now overlaps at once, so the
        // trigger candidates are those of the poses after the step.
        if (!b->applied.isKinematic && body.isActive()) world_->updateSingleAabb(&body);
    }
}

}  // namespace kerbside

/*
 * Hands a component's calls to the Bullet body kept in its state, and turns being switched on or
 * off into joining or leaving the physics world. Velocities, forces and torques go straight to
 * Bullet and wake the body, while movePosition and moveRotation only store a target. Vectors and
 * rotations are checked first: a value that is not finite is logged and changes nothing. Forces
 * and torques work from the settings last applied to the body, not from the public fields, which
 * may already differ.
 */
#include "engine/physics/rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace kerbside {

using physics_detail::fromBullet;
using physics_detail::toBullet;

namespace {

// The inertia tensor in world axes, for torques given as angular accelerations.
btMatrix3x3 worldInertia(const btRigidBody& body) {
    // Computes R * diag(I) * R^T: the inertia is stored along the body's own axes, but the torques
    // here are in world axes.
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    return r.scaled(body.getLocalInertia()) * r.transpose();
}

}  // namespace

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("drag", &Rigidbody::drag);
    t.field("angularDrag", &Rigidbody::angularDrag);
    t.field("useGravity", &Rigidbody::useGravity);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("constraints", &Rigidbody::constraints);
}

// The state exists from construction on, because the getters and setters use its body without
// checking for one.
Rigidbody::Rigidbody() : state_(std::make_unique<physics_detail::BodyState>(*this)) {}

Rigidbody::~Rigidbody() {
    // Switched off (and so out of the world) before it is destroyed; this covers a
    // body whose object goes without that.
    if (state_->pending || state_->inWorld) {
        // No world found means there is nothing left to leave.
        if (PhysicsWorld* world = runtime().findService<PhysicsWorld>()) world->removeBody(*this);
    }
}

void Rigidbody::onEnable() {
    runtime().service<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* world = runtime().findService<PhysicsWorld>()) world->removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    return fromBullet(state_->body->getLinearVelocity());
}
Vec3 Rigidbody::angularVelocity() const {
    return fromBullet(state_->body->getAngularVelocity());
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!math::finite(v)) {
        runtime().log().error("Rigidbody on " + gameObject().path() +
                              ": a velocity that is not finite was refused");
        return;
    }
    // Waking comes with it: Bullet does not move a sleeping body, so the new velocity would
    // otherwise have no effect.
    state_->body->setLinearVelocity(toBullet(v));
    state_->body->activate(true);
}

void Rigidbody::setAngularVelocity(const Vec3& v) {
    if (!math::finite(v)) {
        runtime().log().error("Rigidbody on " + gameObject().path() +
                              ": an angular velocity that is not finite was refused");
        return;
    }
    state_->body->setAngularVelocity(toBullet(v));
    state_->body->activate(true);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!math::finite(force)) {
        runtime().log().error("Rigidbody on " + gameObject().path() +
                              ": a force that is not finite was refused");
        return;
    }
    if (state_->applied.isKinematic) return;
    btRigidBody& body = *state_->body;
    const btVector3 f = toBullet(force);
    // The applied mass, not the `mass` field: an edit to the field reaches Bullet later, and
    // mixing the two would give the wrong acceleration.
    const btScalar m = state_->applied.mass;
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // With a mass of 1000 and an acceleration of 2 this is a force of 2000, which Bullet
            // divides by the mass again.
            body.applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(f * m);
            break;
    }
    body.activate(true);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!math::finite(torque)) {
        runtime().log().error("Rigidbody on " + gameObject().path() +
                              ": a torque that is not finite was refused");
        return;
    }
    if (state_->applied.isKinematic) return;
    btRigidBody& body = *state_->body;
    const btVector3 t = toBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inertia takes the place mass has in addForce, and depends on how the body is turned
            // at the time of the call.
            body.applyTorque(worldInertia(body) * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            body.applyTorqueImpulse(worldInertia(body) * t);
            break;
    }
    body.activate(true);
}

void Rigidbody::movePosition(const Vec3& position) {
    if (!math::finite(position)) {
        runtime().log().error("Rigidbody on " + gameObject().path() +
                              ": movePosition to a point that is not finite was refused");
        return;
    }
    // A later call before the step replaces this target.
    state_->movePosition = position;
}

void Rigidbody::moveRotation(const Quat& rotation) {
    // The length test keeps normalize from dividing by nearly zero; other lengths are accepted, so
    // (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    if (!math::finite(rotation) || glm::length(rotation) < 1e-6f) {
        runtime().log().error("Rigidbody on " + gameObject().path() +
                              ": moveRotation to a rotation that is not a rotation was refused");
        return;
    }
    state_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::sleep() {
    // Forced, because a plain state change is ignored on a body whose deactivation is disabled.
    if (!state_->applied.isKinematic) state_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (!state_->applied.isKinematic) state_->body->activate(true);
}

bool Rigidbody::isSleeping() const {
    // A body that Bullet merely wants to deactivate still counts as awake.
    return state_->body->getActivationState() == ISLAND_SLEEPING;
}

btRigidBody* Rigidbody::bulletBody() {
    if (PhysicsWorld* world = runtime().findService<PhysicsWorld>()) world->applyPending();
    return state_->body.get();
}

}  // namespace kerbside

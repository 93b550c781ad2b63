#include "engine/physics/collider.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_state.h"

namespace kerbside {

Collider::Collider() : state_(std::make_unique<physics_detail::ColliderState>(*this)) {}

Collider::~Collider() {
    // Switched off (and so out of the world) before it is destroyed; this covers a
    // collider whose object goes without that.
    if (state_->pending || state_->inWorld || state_->pairCount > 0) {
        if (PhysicsWorld* world = runtime().findService<PhysicsWorld>()) world->removeCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->body ? &state_->body->rb : nullptr;
}

void Collider::refresh() {
    if (PhysicsWorld* world = runtime().findService<PhysicsWorld>()) world->refreshCollider(*this);
}

void Collider::onEnable() {
    runtime().service<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* world = runtime().findService<PhysicsWorld>()) world->removeCollider(*this);
}

}  // namespace kerbside

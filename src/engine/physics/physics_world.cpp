#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_chunks.h"
#include "engine/physics/world_state.h"

namespace kerbside {

using namespace physics_detail;

namespace {

// Trigger pairs are decided by the contact tracker's own overlap test, so Bullet makes
// no contact manifolds for them.
void skipTriggerPairs(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                      const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (holdsTriggers(a) || holdsTriggers(b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
    chunks_ = std::make_unique<StaticChunks>(*world_);
    broadphase_->setVelocityPrediction(1);
    dispatcher_->setNearCallback(&skipTriggerPairs);
    world_->setGravity(btVector3(0, kGravity, 0));
    // Static colliders sleep, and moving ones are updated one by one, so Bullet need not
    // refresh the bounds of thousands of buildings and zones every step.
    world_->setForceUpdateAllAabbs(false);
    runtime.addFixedStepHook([this] { step(); });
}

PhysicsWorld::~PhysicsWorld() {
    // Every collider and body leaves when its scene unloads, before services go; this
    // only matters for one that outlives the world.
    tracker_.clear();
    closeBodyList();
    for (BodyState* b : bodies_) {
        for (auto* list : {&b->solids, &b->triggers}) {
            for (ColliderState* c : *list) {
                if (!c) continue;  // an empty slot
                if (c->object) world_->removeCollisionObject(c->object.get());
                c->object.reset();
                c->body = nullptr;
                c->inWorld = false;
            }
            list->clear();
        }
        if (b->body->isInWorld()) world_->removeRigidBody(b->body.get());
        b->body->setCollisionShape(&b->empty);
        b->compound.reset();
        b->retiredShapes.clear();
        b->inWorld = false;
    }
    for (const StaticWatch& w : statics_) {
        ColliderState& c = *w.collider;
        if (c.object) world_->removeCollisionObject(c.object.get());
        c.object.reset();
        c.chunk = nullptr;  // the chunks leave with the world
        c.inWorld = false;
    }
    for (auto& h : pendingColliders_)
        if (Collider* c = h.get()) c->state_->pending = false;
    for (auto& h : pendingBodies_)
        if (Rigidbody* rb = h.get()) rb->state_->pending = false;
}

void PhysicsWorld::step() {
    applyPending();
    syncBodiesBeforeStep();
    syncMovedStatics();
    applyPending();  // colliders whose shape changed rejoin before the step
    stepping_ = true;
    world_->stepSimulation(static_cast<btScalar>(runtime_.time().fixedDeltaTime()), 0);
    stepping_ = false;
    syncAfterStep();
    std::vector<PhysicsEvent> events;
    tracker_.update(*world_, events);
    deliverEvents(runtime_, events);
}

void PhysicsWorld::applyPending() {
    if (stepping_) return;  // asked from inside Bullet's step: what joins waits for the next one
    closeAllSlots();
    if (pendingBodies_.empty() && pendingColliders_.empty()) {
        chunks_->refresh();  // after colliders left
        return;
    }
    // Bodies first, so that colliders joining with them find their owner.
    const std::vector<Handle<Rigidbody>> bodies = std::move(pendingBodies_);
    pendingBodies_.clear();
    for (const auto& h : bodies) {
        Rigidbody* rb = h.get();
        if (rb && rb->state_->pending) joinBody(*rb->state_);
    }
    const std::vector<Handle<Collider>> colliders = std::move(pendingColliders_);
    pendingColliders_.clear();
    for (const auto& h : colliders) {
        Collider* c = h.get();
        if (c && c->state_->pending) joinCollider(*c->state_);
    }
    for (BodyState* b : bodies_)
        if (b && b->rebuild) rebuildBody(*b);
    chunks_->refresh();
}

void PhysicsWorld::closeAllSlots() {
    // Bodies whose colliders left since the last step or query: made again once each, in
    // the order they joined, before anything joins.
    closeBodyList();
    if (!holes_) return;
    holes_ = false;
    for (BodyState* b : bodies_) {
        if (b->rebuild && b->holes)
            rebuildBody(*b);
        else
            closeSlots(*b);
    }
}

}  // namespace kerbside

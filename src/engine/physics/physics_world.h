#pragma once
// PhysicsWorld: the runtime's physics (runtime.service<PhysicsWorld>()), made when the
// first collider or body is switched on. Once per fixed step (0.02 s of scaled time,
// one Bullet step, no interpolation) it takes in the colliders and bodies switched on
// since the last step in one batch, reads kinematic bodies and moved static colliders
// from their transforms, steps Bullet (gravity -9.81 along y), writes dynamic bodies
// back to their transforms, then works out trigger and collision events and delivers
// them to the components of both objects. The same inputs give the same results bit
// for bit: nothing depends on the clock or on the order of a hash table.
//
// Queries (ray casts) see the world as of the last fixed step, plus whatever joined
// since. The Bullet world and bodies are reachable for engine packages (the vehicle
// builds Bullet's raycast vehicle on them); game code uses the components only. In
// Bullet's world, static colliders are children of one compound object per area of the
// town, and a collision object's user index and pointer are the engine's own: find
// colliders through raycast(), not through Bullet's own ray results.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_event.h"
#include "engine/physics/raycast.h"

struct btBroadphaseProxy;
class btCollisionDispatcher;
class btCollisionObject;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btVector3;

namespace kerbside {

class Collider;
class Rigidbody;
class Runtime;
class SceneObject;
class Transform;

namespace physics_detail {
struct BodyState;
struct ColliderState;
class StaticChunks;
}  // namespace physics_detail

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Collision filter groups. Trigger volumes have groups of their own, which only the
    // bodies that need trigger events take in their masks: static zones and buildings
    // never pair with each other, and a ray that must not see zones (a wheel's) leaves
    // them out of its mask.
    static constexpr int kStaticGroup = 1 << 0;         // static solid colliders
    static constexpr int kStaticTriggerGroup = 1 << 1;  // static trigger volumes (zones)
    static constexpr int kDynamicGroup = 1 << 2;        // solid colliders of dynamic bodies
    static constexpr int kKinematicGroup = 1 << 3;      // solid colliders of kinematic bodies
    static constexpr int kBodyTriggerGroup = 1 << 4;    // trigger volumes carried by bodies
    static constexpr int kSolidMask = kStaticGroup | kDynamicGroup | kKinematicGroup;
    static constexpr int kTriggerMask = kStaticTriggerGroup | kBodyTriggerGroup;
    static constexpr int kAllMask = kSolidMask | kTriggerMask;
    static constexpr float kGravity = -9.81f;

    // The nearest collider along the ray that the filter accepts, within maxDistance.
    // A zero direction, a distance not above 0 or a value that is not finite hits
    // nothing (the last two are logged). Called inside the physics step (by a Bullet
    // action such as a raycast vehicle) a ray sees the world as the step does.
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const QueryFilter& filter = {});
    // Several short rays that start close together, such as a car's sensors: for each,
    // found[i] and hits[i] are what raycast would answer for it alone, but the world is
    // searched once for the box around them all. The spans have one entry a ray; a fan
    // of more than kMaxFan rays is refused (logged) and finds nothing.
    static constexpr std::size_t kMaxFan = 8;  // rays in one fan
    void raycastFan(std::span<const Ray> rays, float maxDistance, std::span<RaycastHit> hits,
                    std::span<bool> found, const QueryFilter& filter = {});
    // Every accepted collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       const QueryFilter& filter = {});

    // One fixed step: what the runtime's fixed-step hook runs.
    void step();
    // Takes in the colliders and bodies switched on since the last step (the step and
    // every query do this first; inside the step itself it waits for the next one).
    void applyPending();

    // For engine packages (the vehicle): Bullet's world, to add actions (a raycast
    // vehicle) and constraints to. Bodies and colliders join it through components.
    btDiscreteDynamicsWorld& bulletWorld() { return *world_; }

    // In the world now (not counting those waiting to join).
    std::size_t colliderCount() const { return colliderCount_; }
    std::size_t bodyCount() const { return bodyCount_; }
    // How many times a body's compound shape has been made: what unloading a body of
    // many colliders must not multiply (tests and benchmarks read it).
    std::uint64_t compoundBuilds() const { return compoundBuilds_; }

  private:
    friend class Collider;
    friend class Rigidbody;
    using ColliderState = physics_detail::ColliderState;
    using BodyState = physics_detail::BodyState;
    using StaticChunks = physics_detail::StaticChunks;
    // A static collider and the version of its transform when its pose was read: kept
    // side by side so that the check for moved colliders reads one transform each.
    struct StaticWatch {
        const Transform* transform;
        std::uint64_t seenVersion;
        ColliderState* collider;
    };

    // Membership (world_membership.cpp).
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void joinCollider(ColliderState& collider);
    void joinBody(BodyState& body);
    void detach(ColliderState& collider);
    void requeue(ColliderState& collider);
    void addStatic(ColliderState& collider);
    void addStaticObject(ColliderState& collider);
    void addCarried(ColliderState& collider, BodyState& body);
    void rebuildBody(BodyState& body);
    void closeSlots(BodyState& body);
    void closeAllSlots();
    BodyState* ownerOf(const Collider& collider) const;

    // Bodies and moved colliders around the Bullet step (world_sync.cpp).
    void closeBodyList();
    void syncBodiesBeforeStep();
    void syncSettings(BodyState& body, bool force);
    void applyMass(BodyState& body);
    void syncPose(BodyState& body);
    void syncCarriedColliders(BodyState& body);
    void syncMovedStatics();
    void syncAfterStep();

    // Queries (world_queries.cpp).
    void castRay(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                 bool all, std::vector<RaycastHit>& hits);
    // The ray's end points, or false (logged when a value is refused) when it hits nothing.
    bool rayEnds(const Vec3& origin, const Vec3& direction, float maxDistance, btVector3& from,
                 btVector3& to) const;

    Runtime& runtime_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<StaticChunks> chunks_;

    std::vector<Handle<Collider>> pendingColliders_;
    std::vector<Handle<Rigidbody>> pendingBodies_;
    std::vector<StaticWatch> statics_;
    // In the order they joined. A body that leaves empties its slot, and the list is
    // closed up before the next step or query walks it: unloading N bodies costs N.
    std::vector<BodyState*> bodies_;
    std::size_t bodyCount_ = 0;
    bool bodyHoles_ = false;
    std::uint64_t nextColliderId_ = 0;
    bool stepping_ = false;  // inside Bullet's step, where the world must not change
    bool holes_ = false;     // some body has slots to close (see BodyState::holes)
    std::uint64_t compoundBuilds_ = 0;
    std::size_t colliderCount_ = 0;
    physics_detail::ContactTracker tracker_;
    std::vector<ColliderState*> moved_;
    std::vector<const btBroadphaseProxy*> fanProxies_;  // raycastFan's candidates, kept for reuse
};

}  // namespace kerbside

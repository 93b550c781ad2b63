#pragma once
// Internal: what the physics world keeps for each collider and body. A collider's
// state lives with its component; the world holds pointers to it only while the
// collider waits to join or is in the world, and removes them when it leaves.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include "engine/core/bit_cast.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/math.h"
#include "engine/physics/collider_shape.h"

namespace kerbside {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

namespace physics_detail {

struct BodyState;
struct StaticChunk;

// What a Bullet collision object stands for (its user index).
enum class ObjectKind : int {
    None = 0,
    StaticCollider = 1,
    Trigger = 2,
    Body = 3,
    SolidChunk = 4,
    TriggerChunk = 5
};

// An object's place relative to the body it belongs to, or to the world: the pose and
// lossy scale by the core's own transform arithmetic, so that a collider that did not
// move reads the same bits every step.
struct Frame {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    friend bool operator==(const Frame&, const Frame&) = default;
};

struct ColliderState {
    explicit ColliderState(Collider& owner) : collider(owner) {}

    Collider& collider;
    std::uint64_t id = 0;  // from the world's counter each time it is switched on
    bool pending = false;  // waits to join at the next step or query
    bool inWorld = false;
    bool trigger = false;  // isTrigger as it was when the collider joined
    BodyState* body = nullptr;
    Frame frame;
    ColliderShape shape;
    // The shape centre's pose: relative to the body for a body's collider, in the world
    // for a static one.
    btTransform pose = btTransform::getIdentity();
    std::unique_ptr<btConvexShape> bulletShape;
    // A body's solid colliders are children of its compound shape; static colliders
    // children of their area's chunk; triggers carried by bodies, and static colliders
    // too large for a chunk, objects of their own.
    std::unique_ptr<btCollisionObject> object;
    StaticChunk* chunk = nullptr;
    const Transform* transform = nullptr;
    std::size_t staticIndex = 0;  // in the world's list of static colliders
    std::size_t slot = 0;         // in its body's solids or triggers
    int childIndex = -1;          // in the body's or the chunk's compound shape
    int pairCount = 0;            // trigger and contact pairs it is part of
};

// Static colliders of one area, solid or zones, as one Bullet object whose compound
// shape holds them in world coordinates.
struct StaticChunk {
    StaticChunk();
    ~StaticChunk();
    struct Bounds {
        btVector3 corners[2];  // min, max
    };
    std::unique_ptr<btCompoundShape> shape;
    std::unique_ptr<btCollisionObject> object;
    std::vector<ColliderState*> members;  // in the order of the compound's children
    // The members' world bounds side by side: the engine's own queries scan these, which
    // for the few dozen colliders of a square beats walking a tree of scattered nodes.
    std::vector<Bounds> bounds;
    bool trigger = false;
    bool inWorld = false;
    bool changed = false;  // its bounds are to be handed to the broadphase
};

// The fields of a Rigidbody that Bullet is told about.
struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    std::int32_t constraints = 0;
    // Bit for bit, so that a field left at NaN reads as unchanged (and is reported once).
    friend bool operator==(const BodySettings& a, const BodySettings& b) {
        auto same = [](float x, float y) { return bitCast<std::uint32_t>(x) == bitCast<std::uint32_t>(y); };
        return same(a.mass, b.mass) && same(a.drag, b.drag) && same(a.angularDrag, b.angularDrag) &&
               a.useGravity == b.useGravity && a.isKinematic == b.isKinematic &&
               a.constraints == b.constraints;
    }
};

struct BodyState {
    explicit BodyState(Rigidbody& owner);
    ~BodyState();

    Rigidbody& rb;
    btEmptyShape empty;  // the shape of a body without solid colliders
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool pending = false;
    bool inWorld = false;
    std::size_t index = 0;               // in the world's list of bodies while it is in the world
    std::vector<ColliderState*> solids;  // in the order of the compound's children
    std::vector<ColliderState*> triggers;
    BodySettings seen;              // the fields as last read
    BodySettings applied;           // what Bullet has
    std::uint64_t seenVersion = 0;  // of the object's transform, when its pose was last read or written
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    bool moved = false;  // a move was applied this step: write the pose back
    // Every carried collider sits on the body's own object, and their frames were found
    // unchanged at this scale of the body: until the lists change (carriedKnown goes
    // false) or the scale does, the step need not look at them (syncCarriedColliders).
    bool carriedKnown = false;
    bool carriedOnOwnObject = false;
    Vec3 carriedScale{1, 1, 1};
    bool awakeBeforeStep = false;
    btVector3 stepLinear{0, 0, 0};  // velocities before this step's contacts
    btVector3 stepAngular{0, 0, 0};
    bool rebuild = false;  // its solid colliders changed: the compound is made again
    // A collider that leaves empties its slot in solids or triggers, and its shape waits
    // here while the compound still points at it: taking N colliders off a body costs N,
    // and the lists are closed up and the compound made once, at the next step or query
    // (which every Bullet use of the body comes after).
    bool holes = false;
    std::vector<std::unique_ptr<btConvexShape>> retiredShapes;
};

inline ObjectKind kindOf(const btCollisionObject* object) {
    return static_cast<ObjectKind>(object->getUserIndex());
}
inline bool holdsTriggers(const btCollisionObject* object) {
    return kindOf(object) == ObjectKind::Trigger || kindOf(object) == ObjectKind::TriggerChunk;
}

// The frame of an object in the world.
Frame worldFrame(const Transform& transform);
// The frame of `object` relative to the object of the body it belongs to; empty when
// `object` is not `bodyObject` or below it.
std::optional<Frame> frameInBody(const SceneObject& object, const SceneObject& bodyObject);
// The pose of a collider's shape centre, `center` being in its object's own units.
btTransform shapePose(const Frame& frame, const Vec3& center);

// The collider of a Bullet object that a contact point or a ray hit names by its
// compound child index; null when there is none.
ColliderState* colliderAt(const btCollisionObject* object, int childIndex);
// The world pose of a collider's shape centre.
btTransform worldPose(const ColliderState& collider);
// A body's velocity at a world point as it was before this step's contacts (the
// kinematic body's this step's own motion); zero for a static collider.
btVector3 impactVelocity(const ColliderState& collider, const btVector3& point);

}  // namespace physics_detail
}  // namespace kerbside

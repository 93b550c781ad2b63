/*
 * Builds the Bullet objects behind bodies and static chunks, and works out where colliders sit and
 * how fast they move. A collider's place starts as a Frame taken from the scene transforms, which
 * shapePose turns into a Bullet pose. In the other direction, colliderAt leads from a Bullet
 * object back to a collider, casting the user pointer by the kind in the user index, so the two
 * must always be set to match.
 */
#include "engine/physics/world_state.h"

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace kerbside::physics_detail {

BodyState::BodyState(Rigidbody& owner) : rb(owner) {
    btRigidBody::btRigidBodyConstructionInfo info(applied.mass, nullptr, &empty, btVector3(1, 1, 1));
    body = std::make_unique<btRigidBody>(info);
    body->setUserIndex(static_cast<int>(ObjectKind::Body));
    body->setUserPointer(this);
    // Gravity is the body's own (useGravity), never overwritten when it joins the world.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, PhysicsWorld::kGravity, 0));
}

BodyState::~BodyState() = default;

StaticChunk::StaticChunk()
    : shape(std::make_unique<btCompoundShape>()), object(std::make_unique<btCollisionObject>()) {
    object->setCollisionShape(shape.get());
}

// Members are destroyed in reverse order, so the object goes before the shape it points at.
StaticChunk::~StaticChunk() = default;

Frame worldFrame(const Transform& transform) {
    return {transform.position(), transform.rotation(), transform.lossyScale()};
}

std::optional<Frame> frameInBody(const SceneObject& object, const SceneObject& bodyObject) {
    // The chain from the body's object down to `object`, composed the way the core
    // composes world poses.
    const SceneObject* chain[32];
    std::size_t depth = 0;
    for (const SceneObject* o = &object; o != &bodyObject; o = o->parent()) {
        // A null here means the walk passed the root without meeting the body. Exactly 32 levels
        // below the body still fit; a 33rd gives no frame.
        if (!o || depth == std::size(chain)) return std::nullopt;
        chain[depth++] = o;
    }
    Frame f{{0, 0, 0}, {1, 0, 0, 0}, bodyObject.transform().lossyScale()};
    while (depth > 0) {
        const Transform& t = chain[--depth]->transform();
        // Position comes first because it needs the parent's rotation and scale, which the next
        // lines overwrite. With a body scale of 2, a child at local (1, 0, 0) lands at (2, 0, 0).
        f.position += f.rotation * (f.scale * t.localPosition());
        f.rotation = glm::normalize(f.rotation * t.localRotation());
        f.scale *= t.localScale();
    }
    return f;
}

btTransform shapePose(const Frame& frame, const Vec3& center) {
    return toBullet(frame.position + frame.rotation * (frame.scale * center), frame.rotation);
}

ColliderState* colliderAt(const btCollisionObject* object, int childIndex) {
    switch (kindOf(object)) {
        case ObjectKind::StaticCollider:
        case ObjectKind::Trigger:
            return static_cast<ColliderState*>(object->getUserPointer());
        case ObjectKind::Body:
        case ObjectKind::SolidChunk:
        case ObjectKind::TriggerChunk: {
            const auto& members = kindOf(object) == ObjectKind::Body
                                      ? static_cast<BodyState*>(object->getUserPointer())->solids
                                      : static_cast<StaticChunk*>(object->getUserPointer())->members;
            // A lone member is the answer whatever the index, even -1.
            if (members.size() == 1) return members.front();
            if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < members.size())
                return members[childIndex];
            return nullptr;
        }
        case ObjectKind::None:
            break;
    }
    return nullptr;
}

btTransform worldPose(const ColliderState& collider) {
    if (collider.object) return collider.object->getWorldTransform();
    // A body's solid collider has no object of its own, so its pose is relative to the body; the
    // last return is for chunk members, already in world coordinates.
    if (collider.body) return collider.body->body->getWorldTransform() * collider.pose;
    return collider.pose;
}

btVector3 impactVelocity(const ColliderState& collider, const btVector3& point) {
    if (!collider.body) return {0, 0, 0};
    const BodyState& b = *collider.body;
    const btVector3 arm = point - b.body->getCenterOfMassPosition();
    // Spin adds angular velocity cross arm: (0, 2, 0) with arm (1, 0, 0) gives (0, 0, -2).
    if (b.applied.isKinematic) return b.body->getLinearVelocity() + b.body->getAngularVelocity().cross(arm);
    return b.stepLinear + b.stepAngular.cross(arm);
}

}  // namespace kerbside::physics_detail

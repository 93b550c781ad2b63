/*
 * Packs static colliders into one compound object per map square, with solids and triggers apart.
 * add, remove and move edit a chunk and note it once in the changed list; refresh then recomputes
 * its box and tells the collision world, so a batch costs one update per chunk. A chunk's members,
 * its bounds and the compound's children share one index, which each edit has to keep in step.
 */
#include "engine/physics/static_chunks.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/collision_filters.h"
#include "engine/physics/world_state.h"

namespace kerbside::physics_detail {

namespace {

int squareOf(btScalar coordinate) {
    // Clamped first: a far-away collider still names a square an int can hold.
    const double square = std::floor(std::clamp<double>(coordinate, -1e7, 1e7) / StaticChunks::kSquare);
    return static_cast<int>(square);
}

StaticChunk::Bounds boundsOf(const ColliderState& c) {
    StaticChunk::Bounds b;
    c.bulletShape->getAabb(c.pose, b.corners[0], b.corners[1]);
    return b;
}

bool fitsASquare(const ColliderState& c) {
    btVector3 min, max;
    c.bulletShape->getAabb(c.pose, min, max);
    const btVector3 size = max - min;
    // Only the size counts, height included: a 50-unit box centred at x = 60 overhangs square 0
    // and still belongs to it.
    return size.x() <= StaticChunks::kSquare && size.y() <= StaticChunks::kSquare &&
           size.z() <= StaticChunks::kSquare;
}

}  // namespace

StaticChunks::StaticChunks(btCollisionWorld& world) : world_(world) {}

StaticChunks::~StaticChunks() {
    // Taken out before the chunks are freed, so the collision world must outlive this object.
    for (auto& [key, chunk] : chunks_)
        if (chunk->inWorld) world_.removeCollisionObject(chunk->object.get());
}

bool StaticChunks::add(ColliderState& c) {
    if (!fitsASquare(c)) return false;
    const btVector3& at = c.pose.getOrigin();
    auto& slot = chunks_[{squareOf(at.x()), squareOf(at.z()), c.trigger}];
    if (!slot) {
        slot = std::make_unique<StaticChunk>();
        slot->trigger = c.trigger;
        slot->object->setUserIndex(
            static_cast<int>(c.trigger ? ObjectKind::TriggerChunk : ObjectKind::SolidChunk));
        slot->object->setUserPointer(slot.get());
        slot->object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        slot->object->setActivationState(ISLAND_SLEEPING);
    }
    StaticChunk& chunk = *slot;
    c.chunk = &chunk;
    // Read before the push, so it is the index the new child gets.
    c.childIndex = static_cast<int>(chunk.members.size());
    chunk.members.push_back(&c);
    chunk.bounds.push_back(boundsOf(c));
    chunk.shape->addChildShape(c.pose, c.bulletShape.get());
    if (!chunk.changed) {
        chunk.changed = true;
        changed_.push_back(&chunk);
    }
    return true;
}

void StaticChunks::remove(ColliderState& c) {
    StaticChunk& chunk = *c.chunk;
    const auto index = static_cast<std::size_t>(c.childIndex);
    // Bullet moves the last child into the freed place; the members follow it.
    chunk.shape->removeChildShapeByIndex(c.childIndex);
    chunk.members[index] = chunk.members.back();
    // With A, B, C and A removed, C takes index 0. When the last one leaves, this writes to
    // itself, so its index is reset only afterwards.
    chunk.members[index]->childIndex = c.childIndex;
    chunk.members.pop_back();
    chunk.bounds[index] = chunk.bounds.back();
    chunk.bounds.pop_back();
    c.chunk = nullptr;
    c.childIndex = -1;
    if (!chunk.members.empty()) {
        if (!chunk.changed) {
            chunk.changed = true;
            changed_.push_back(&chunk);
        }
        return;
    }
    if (chunk.inWorld) world_.removeCollisionObject(chunk.object.get());
    // The changed list holds plain pointers, so the chunk leaves it before it is freed.
    std::erase(changed_, &chunk);
    // Found by address: move keeps a collider in its chunk even when its pose crosses into another
    // square, so the pose may not give the key.
    std::erase_if(chunks_, [&](const auto& entry) { return entry.second.get() == &chunk; });
}

void StaticChunks::move(ColliderState& c) {
    StaticChunk& chunk = *c.chunk;
    // False puts off recomputing the compound's box until refresh.
    chunk.shape->updateChildTransform(c.childIndex, c.pose, false);
    chunk.bounds[static_cast<std::size_t>(c.childIndex)] = boundsOf(c);
    if (!chunk.changed) {
        chunk.changed = true;
        changed_.push_back(&chunk);
    }
}

void StaticChunks::refresh() {
    for (StaticChunk* chunk : changed_) {
        chunk->changed = false;
        // Has to come first: both calls below read this box.
        chunk->shape->recalculateLocalAabb();
        if (!chunk->inWorld) {
            world_.addCollisionObject(
                chunk->object.get(),
                chunk->trigger ? PhysicsWorld::kStaticTriggerGroup : PhysicsWorld::kStaticGroup,
                chunk->trigger ? kStaticTriggerMask : kStaticMask);
            chunk->inWorld = true;
        } else {
            world_.updateSingleAabb(chunk->object.get());
        }
    }
    changed_.clear();
}

}  // namespace kerbside::physics_detail

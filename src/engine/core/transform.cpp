/*
 * Keeps local poses and derives world poses from them on demand. Setters store a local value and
 * mark the subtree dirty; world getters call refresh, which brings the parent chain up to date
 * first and caches the result. World setters convert to local values through the parent and then
 * use the local setters. Each parent's count of clean children must match their dirty flags, so
 * changes to the hierarchy have to go through setParent's order of steps.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {
// Component-wise division that leaves an axis of zero scale at zero.
Vec3 safeDivide(const Vec3& v, const Vec3& s) {
    auto div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}
}  // namespace

void Transform::markDirty() const {
    if (dirty_) return;  // everything below is dirty already
    dirty_ = true;
    ++version_;
    // A clean transform was counted by its parent in refresh, so turning dirty takes that count
    // back.
    if (const Transform* p = parent()) --p->cleanChildren_;
    // Only children that were read since they were last marked need marking: a car whose
    // wheels nobody reads moves without visiting them. Each child marked counts itself
    // off, so the walk stops at the last clean one.
    for (const auto& child : owner_.children_) {
        if (cleanChildren_ == 0) break;
        child->transform_.markDirty();
    }
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (const Transform* p = parent()) {
        p->refresh();
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        // Scale, then rotate, then offset: under an unrotated parent at x = 10 with scale 2, a
        // local x of 1 lands at 12. The parent's fields can be read directly because it was
        // refreshed just above.
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * (p->worldScale_ * localPosition_);
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    if (const Transform* p = parent()) ++p->cleanChildren_;
}

void Transform::setLocalPosition(const Vec3& p) {
    // A non-finite value is dropped silently and the old position stays, so it can't spread to the
    // children.
    if (!math::finite(p)) return;
    localPosition_ = p;
    markDirtyForce();
}

void Transform::restoreLocalPose(const Vec3& p, const Quat& q) {
    if (!math::finite(p) || !math::finite(q) || glm::length(q) < 1e-6f) return;
    localPosition_ = p;
    localRotation_ = q;
    markDirtyForce();
}

void Transform::setLocalRotation(const Quat& q) {
    // A near-zero quaternion has no direction to normalize, so it is refused as well.
    if (!math::finite(q) || glm::length(q) < 1e-6f) return;
    localRotation_ = glm::normalize(q);
    markDirtyForce();
}

void Transform::setLocalScale(const Vec3& s) {
    if (!math::finite(s)) return;
    localScale_ = s;
    markDirtyForce();
}

void Transform::markDirtyForce() {
    // A dirty transform has nothing clean below it (a transform is made clean only after
    // its parent), so a second change before the next read marks no child again: a car
    // that moves and turns in one frame visits its wheels once, not twice.
    if (dirty_) {
        // The version still moves on, although no cached value needs discarding.
        ++version_;
        return;
    }
    markDirty();
}

Vec3 Transform::position() const {
    refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    refresh();
    return worldScale_;
}

// Undoes the parent's offset, rotation and scale in that order: world x 12 under an unrotated
// parent at 10 with scale 2 gives local (12 - 10) / 2 = 1. On an axis where the parent's scale is
// zero the local value becomes 0, so the requested position can't be reached there.
void Transform::setPosition(const Vec3& p) {
    if (const Transform* parentTransform = parent()) {
        setLocalPosition(
            safeDivide(glm::inverse(parentTransform->rotation()) * (p - parentTransform->position()),
                       parentTransform->lossyScale()));
    } else {
        setLocalPosition(p);
    }
}

void Transform::setRotation(const Quat& q) {
    if (const Transform* parentTransform = parent())
        setLocalRotation(glm::inverse(parentTransform->rotation()) * q);
    else
        setLocalRotation(q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    refresh();
    return worldPosition_ + worldRotation_ * (worldScale_ * local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    refresh();
    return safeDivide(glm::inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}

void Transform::translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units.
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// Multiplying on the left turns about the world's axes, on the right about the object's own.
void Transform::rotate(const Vec3& degrees, bool worldSpace) {
    const Quat turn = math::fromEuler(degrees);
    if (worldSpace)
        setRotation(turn * rotation());
    else
        setLocalRotation(localRotation_ * turn);
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    // The current rotation goes along as the fallback for when the point gives no direction.
    setRotation(math::lookRotation(worldPoint - position(), worldUp, rotation()));
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}
std::size_t Transform::childCount() const {
    return owner_.children_.size();
}
Transform& Transform::child(std::size_t index) const {
    return owner_.children_.at(index)->transform_;
}

// A linear search. An object that isn't in the searched list also gets 0.
std::size_t Transform::siblingIndex() const {
    const auto& siblings = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &owner_) return i;
    return 0;
}

// Takes one name per round and descends into the first child that has it, without going back to
// try a later child of the same name. "Panel/Button" looks for Panel among the children, then
// Button among Panel's. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
    const SceneObject* at = &owner_;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name() == name) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == &owner_ ? nullptr : &const_cast<SceneObject*>(at)->transform_;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    SceneObject& self = owner_;
    SceneObject* target = newParent ? &newParent->owner_ : nullptr;
    if (target == self.parent_) return;
    // Starts at the target itself, so making an object its own parent is refused too.
    for (const SceneObject* o = target; o; o = o->parent_) {
        if (o == &self) {
            self.runtime().log().error("setParent: " + self.path() +
                                       " cannot become a child of its own descendant " + target->path());
            return;
        }
    }
    if (!self.scene_ || (target && target->prefab_ != self.prefab_)) {
        self.runtime().log().error("setParent: " + self.path() +
                                   " cannot move between a prefab and the scene");
        return;
    }
    // The world pose has to be read while the old parent is still attached, as refresh goes
    // through it.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    // Dirty before it leaves, so that the old parent no longer counts it as a clean child
    // and the new one finds it dirty, whatever pose below can or cannot be kept.
    markDirtyForce();

    auto& from =
        self.parent_ ? self.parent_->children_ : (self.prefab_ ? self.scene_->prefabs_ : self.scene_->roots_);
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &self; });
    // Ownership is taken out before the erase, which would otherwise destroy the object along with
    // its emptied slot.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    Scene* newScene = target ? target->scene_ : self.scene_;
    auto& to = target ? target->children_ : (self.prefab_ ? newScene->prefabs_ : newScene->roots_);
    to.push_back(std::move(owned));
    self.parent_ = target;
    if (newScene != self.scene_) {
        // Descendants carry their own scene pointer, so the whole subtree is updated, this object
        // included.
        self.walk([&](SceneObject& o) {
            o.scene_ = newScene;
            return true;
        });
    }

    // These setters already convert through the new parent. A world scale of 3 under a parent of
    // scale 2 becomes 1.5; the division is per axis, so the world scale may not be kept where the
    // parent has a zero axis.
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        if (target)
            setLocalScale(safeDivide(worldScale, target->transform_.lossyScale()));
        else
            setLocalScale(worldScale);
    } else {
        markDirtyForce();
    }
    // Comes last, when parent, scene and pose are all in their final state.
    Lifecycle::propagate(self, Lifecycle::parentGrants(self));
}

}  // namespace kerbside

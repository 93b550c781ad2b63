#pragma once
// Transform: an object's pose (local position, rotation, scale relative to its parent)
// and its place in the hierarchy. World values are derived from the parent chain and
// cached until something above changes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace kerbside {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    // Puts back a place read from localPosition() and localRotation() bit for bit (a
    // replay undone): the rotation is not made unit length again, which could move it by
    // a rounding step.
    void restoreLocalPose(const Vec3& p, const Quat& q);
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::fromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::fromEuler(degrees)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& delta, bool worldSpace = false);
    // Turn by Euler degrees about the local axes (or the world's).
    void rotate(const Vec3& degrees, bool worldSpace = false);
    // Turn +z toward a point; a point at the object's own position keeps the heading.
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);

    // Hierarchy, in the order children were added.
    Transform* parent() const;
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    // Re-parent; keepWorldPose keeps where the object is in the world.
    void setParent(Transform* parent, bool keepWorldPose = true);
    // A child by name, or a path of names "Panel/Button".
    Transform* find(std::string_view path) const;
    std::size_t siblingIndex() const;

    // Moves on whenever the world pose may have changed (this transform's or a parent's).
    // Read the pose, keep the version, and compare later: a different version means the
    // pose has to be read again.
    std::uint64_t version() const { return version_; }

  private:
    friend class SceneObject;
    friend class Runtime;
    void markDirty() const;
    void markDirtyForce();
    void refresh() const;

    SceneObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};

    // A transform is made clean only after its parent, so nothing below a dirty one is
    // clean; a parent counts its clean children to know whether a change must visit them.
    mutable bool dirty_ = true;
    mutable std::uint32_t cleanChildren_ = 0;
    mutable std::uint64_t version_ = 0;
    mutable Vec3 worldPosition_{0, 0, 0};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace kerbside

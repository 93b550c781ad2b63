#pragma once
// The collider shapes: a box of `size`, a sphere of `radius`, and a capsule of `radius`
// and overall `height` (end caps included) along `direction` (0 x, 1 y, 2 z). Sizes are
// in the object's own units, scaled by its lossy scale: a sphere or a capsule's radius
// by the largest scale across it, so that they stay round.

#include "engine/physics/collider.h"

namespace kerbside {

class BoxCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    static void reflect(TypeBuilder<BoxCollider>& t);

    Vec3 size{1, 1, 1};

    bool shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const override;
};

class SphereCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "SphereCollider";
    static void reflect(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

    bool shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const override;
};

class CapsuleCollider : public Collider {
  public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    static void reflect(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f;
    float height = 2;
    int direction = 1;

    bool shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const override;
};

}  // namespace kerbside

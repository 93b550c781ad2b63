/*
 * Turns the fields of box, sphere and capsule colliders into shapes in world units. Each shapeFor
 * checks the object's scale first, then its own fields and the scaled result, and writes the shape
 * only once all of them pass; otherwise it returns false with the reason in error. Fields a kind
 * does not use get fixed values, so that comparing two ColliderShapes sees only real differences.
 */
#include "engine/physics/colliders.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kerbside {

namespace {

// Beyond this Bullet's bounding boxes lose the precision the town needs.
constexpr float kLargestExtent = 1e5f;

std::string describe(const Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// The finite test turns away NaN and infinities. Zero and negative values pass, since callers take
// absolute values for the sizes they build.
bool usable(float value) {
    return std::isfinite(value) && std::abs(value) <= kLargestExtent;
}
bool usable(const Vec3& v) {
    return usable(v.x) && usable(v.y) && usable(v.z);
}

bool checkScale(const Vec3& scale, std::string& error) {
    if (usable(scale)) return true;
    error = "its object's scale " + describe(scale) + " is not a usable size";
    return false;
}

}  // namespace

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    reflectCollider(t);
    t.field("size", &BoxCollider::size);
}

bool BoxCollider::shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const {
    if (!checkScale(scale, error)) return false;
    // The absolute value keeps mirrored objects valid: size (2, 1, 1) under scale (-3, 1, 1) gives
    // half extents (3, 0.5, 0.5).
    const Vec3 extents = glm::abs(size * scale) * 0.5f;
    // The raw size has to pass as well, so a size of 1e6 is refused even where a scale of 0.01
    // would bring it within the limit.
    if (!usable(size) || !usable(extents)) {
        error = "size " + describe(size) + " is not a usable size (finite, at most " +
                std::to_string(static_cast<int>(kLargestExtent)) + " units)";
        return false;
    }
    shape = {ColliderShape::Kind::Box, extents, 0, 0, 1};
    return true;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    reflectCollider(t);
    t.field("radius", &SphereCollider::radius);
}

bool SphereCollider::shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const {
    if (!checkScale(scale, error)) return false;
    const Vec3 s = glm::abs(scale);
    const float r = std::abs(radius) * std::max({s.x, s.y, s.z});
    if (!usable(radius) || !usable(r)) {
        error = "radius " + std::to_string(radius) + " is not a usable size";
        return false;
    }
    shape = {ColliderShape::Kind::Sphere, {0, 0, 0}, r, 0, 1};
    return true;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    reflectCollider(t);
    t.field("radius", &CapsuleCollider::radius);
    t.field("height", &CapsuleCollider::height);
    t.field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::shapeFor(const Vec3& scale, ColliderShape& shape, std::string& error) const {
    if (!checkScale(scale, error)) return false;
    if (direction < 0 || direction > 2) {
        error = "direction " + std::to_string(direction) + " is not 0 (x), 1 (y) or 2 (z)";
        return false;
    }
    const Vec3 s = glm::abs(scale);
    // The two axes across the capsule: direction 1 gives 2 and 0. The larger of their scales sizes
    // the radius, while the length follows the scale along the capsule.
    const int across1 = (direction + 1) % 3, across2 = (direction + 2) % 3;
    const float r = std::abs(radius) * std::max(s[across1], s[across2]);
    // The overall length with both caps. Height 2 and radius 0.5 at scale 1 leave a halfHeight of
    // 1 - 0.5 = 0.5; height 0.5 would give -0.25, which is raised to 0.
    const float length = std::abs(height) * s[direction];
    if (!usable(radius) || !usable(height) || !usable(r) || !usable(length)) {
        error = "radius " + std::to_string(radius) + " and height " + std::to_string(height) +
                " are not usable sizes";
        return false;
    }
    // A capsule shorter than its two caps is a sphere.
    shape = {ColliderShape::Kind::Capsule, {0, 0, 0}, r, std::max(0.0f, length * 0.5f - r), direction};
    return true;
}

}  // namespace kerbside

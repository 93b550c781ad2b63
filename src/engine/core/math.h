#pragma once
// Vectors, quaternions and colours in the engine's convention: y up, +z forward, +x
// right; a positive turn about +y moves +z toward +x. Euler angles are degrees and
// apply Z, then X, then Y (rotation = Ry * Rx * Rz). glm does the arithmetic.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kerbside {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace math {

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline const Quat kIdentity{1, 0, 0, 0};

// Euler degrees (x, y, z) to a rotation, Z then X then Y.
Quat fromEuler(const Vec3& degrees);
// The inverse of fromEuler, each angle in [0, 360).
Vec3 toEuler(const Quat& rotation);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose +z points along `forward` and whose +y is as close to `up` as it can
// be. A `forward` too short to have a direction returns `current` unchanged.
Quat lookRotation(const Vec3& forward, const Vec3& up, const Quat& current);
// Spherical interpolation with t clamped to [0, 1], along the shorter arc.
Quat slerp(const Quat& from, const Quat& to, float t);
// Step `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleBetween(const Quat& a, const Quat& b);  // degrees
float angleBetween(const Vec3& a, const Vec3& b);  // degrees, 0 for a zero vector
// Signed angle from a to b about `axis`, degrees in (-180, 180].
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
float lerp(float a, float b, float t);  // t clamped to [0, 1]
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance);
float distance(const Vec3& a, const Vec3& b);
// Wrap an angle in degrees into [0, 360).
float wrapDegrees(float degrees);
// Wrap an angle in degrees into (-180, 180]: the shorter way round.
float wrapSigned(float degrees);
// True when every component of v is finite.
bool finite(const Vec3& v);
bool finite(const Quat& q);

}  // namespace math
}  // namespace kerbside

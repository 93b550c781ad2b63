/*
 * Rotation and vector helpers over glm that take and return angles in degrees, converting to
 * radians only around the trigonometry. Degenerate input, such as a zero-length axis or direction,
 * gets a defined fallback instead of a division by zero. Cosines are clamped before acos and asin,
 * since rounding can push them just past 1 and yield NaN. fromEuler and toEuler must keep the same
 * axis order to undo each other.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace kerbside::math {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

Quat angleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    // Written as a negated comparison so that a NaN length also ends here.
    if (!(len > 1e-12f)) return kIdentity;
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat fromEuler(const Vec3& d) {
    // The rightmost factor applies first: the turn about Z, then X, then Y.
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

float wrapDegrees(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to keep the
    // range [0, 360).
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

// The range is (-180, 180]: 270 gives -90, and -180 gives 180.
float wrapSigned(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees <= -180) degrees += 360;
    return degrees;
}

Vec3 toEuler(const Quat& q) {
    // Rows of the rotation matrix R = Ry * Rx * Rz; glm matrices are column-major.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Row 1, column 2 of R is -sin(x).
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX), y, z;
    // Near 90 degrees of pitch cos(x) nears zero, and both atan2 calls below would work on
    // rounding noise.
    if (std::abs(sinX) < 0.9999995f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up, const Quat& current) {
    const float len = glm::length(forward);
    if (!(len > 1e-6f) || !finite(forward)) return current;
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up and forward are parallel: keep the current right axis as the reference.
        r = glm::cross(current * kUp, f);
        // The current up may be parallel to the new forward as well, so two more references
        // follow.
        if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);
        if (glm::length(r) < 1e-6f) r = kRight;
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are the images of the X, Y and Z axes. With u = f x r they form a proper
    // rotation, which quat_cast needs.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& from, const Quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat target = to;
    // q and -q are the same rotation; a negative dot means the other sign gives the shorter arc.
    if (glm::dot(from, to) < 0) target = -to;
    return glm::normalize(glm::slerp(from, target, t));
}

float angleBetween(const Quat& a, const Quat& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle: 90 degrees apart gives 0.707, acos 45,
    // doubled 90.
    return 2.0f * std::acos(d) * kRadToDeg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= 1e-6f) return to;
    // With 90 degrees to go and a maximum of 30, t is 1/3; the cap at 1 prevents overshoot.
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float angleBetween(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (!(denom > 1e-15f)) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}

float signedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    const float unsignedAngle = angleBetween(a, b);
    // A zero dot product counts as positive, so opposite vectors give +180.
    const float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Vec3 moveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    const Vec3 delta = to - from;
    const float dist = glm::length(delta);
    // Returns `to` itself, so repeated steps land exactly: from 0 to 10 by 4 goes 4, 8, 10.
    if (dist <= maxDistance || dist < 1e-9f) return to;
    return from + delta / dist * maxDistance;
}

float distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace kerbside::math

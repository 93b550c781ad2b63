/*
 * Reduces colliders to turned rectangles on the ground and answers the questions asked of them:
 * how deeply two overlap, where a segment enters one, and which point of a segment lies nearest to
 * another point. The functions keep no state, and the rectangle tests rely on unit-length axes to
 * give distances in world units.
 */
#include "lesson_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace kerbside::builder {

std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f m", static_cast<double>(m));
    return text;
}

Box2 footprint(const SceneObject& object, const BoxCollider& box) {
    const Transform& t = object.transform();
    const Vec3 scale = t.lossyScale();
    Box2 out;
    out.centre = flat(t.transformPoint(box.center));
    const Vec2 x = flat(t.right());
    const Vec2 z = flat(t.forward());
    // A box stood on its side has no length on the ground along that axis.
    out.axisX = glm::length(x) > 1e-4f ? glm::normalize(x) : Vec2{1, 0};
    // Normalising a near-zero vector would give NaN, so the fallback is axisX turned by a quarter:
    // {1, 0} leads to {0, 1}.
    out.axisZ = glm::length(z) > 1e-4f ? glm::normalize(z) : Vec2{-out.axisX.y, out.axisX.x};
    // A mirrored object has a negative scale; abs keeps the half sizes from turning negative.
    out.half = {std::abs(box.size.x * scale.x) / 2, std::abs(box.size.z * scale.z) / 2};
    return out;
}

Box2 grown(Box2 box, float margin) {
    // The margin goes on each half size, so a side of 1.0 grown by 0.2 becomes 1.4.
    box.half += Vec2{margin, margin};
    return box;
}

namespace {

// Half the extent of `box` measured along the unit direction `axis`.
float reachAlong(const Box2& box, const Vec2& axis) {
    // The sum of both half sides projected on the axis: a square with half size 0.5, turned 45
    // degrees, reaches about 0.71.
    return box.half.x * std::abs(glm::dot(box.axisX, axis)) +
           box.half.y * std::abs(glm::dot(box.axisZ, axis));
}

}  // namespace

float overlapDepth(const Box2& a, const Box2& b) {
    // Two rectangles are apart exactly when a gap shows along one of their side directions, so
    // these four axes suffice. With half sizes of 0.5 and centres 0.8 apart along x, x gives 0.5 +
    // 0.5 - 0.8 = 0.2 and z gives 1, so the depth is 0.2.
    const std::array<Vec2, 4> axes = {a.axisX, a.axisZ, b.axisX, b.axisZ};
    float least = INFINITY;
    for (const Vec2& axis : axes) {
        const float apart = std::abs(glm::dot(b.centre - a.centre, axis));
        least = std::min(least, reachAlong(a, axis) + reachAlong(b, axis) - apart);
    }
    return least;
}

std::optional<float> entersAt(const Vec2& a, const Vec2& b, const Box2& box) {
    // The segment in the box's own frame, clipped against its slab on each axis.
    const Vec2 from{glm::dot(a - box.centre, box.axisX), glm::dot(a - box.centre, box.axisZ)};
    const Vec2 to{glm::dot(b - box.centre, box.axisX), glm::dot(b - box.centre, box.axisZ)};
    // Starting from the whole segment makes a start inside the box return 0. From (-2, 0) to (2,
    // 0) through a box of half size 0.5 at the origin, the x slab narrows this to 0.375..0.625,
    // and 0.375 is returned.
    float enter = 0, leave = 1;
    for (int k = 0; k < 2; ++k) {
        const float d = to[k] - from[k];
        // A segment parallel to the slab would divide by almost zero; it is either outside for its
        // whole length or not limited by this axis.
        if (std::abs(d) < 1e-6f) {
            if (std::abs(from[k]) > box.half[k]) return std::nullopt;
            continue;
        }
        float t0 = (-box.half[k] - from[k]) / d;
        float t1 = (box.half[k] - from[k]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return std::nullopt;
    }
    return enter;
}

float closestOnSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
    const Vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    // A segment with practically no length has no direction to project on, so its start is the
    // answer.
    if (len2 < 1e-9f) return 0;
    return std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f);
}

}  // namespace kerbside::builder

#pragma once
// Flat geometry for the lesson checks: the town seen from above (x, z), where a trigger
// box is a turned rectangle and a lane a polyline.

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace kerbside {
class BoxCollider;
class SceneObject;
}  // namespace kerbside

namespace kerbside::builder {

inline Vec2 flat(const Vec3& v) {
    return {v.x, v.z};
}
// "1.2 m", one decimal.
std::string metres(float m);

// A rectangle on the ground: its centre, its two unit axes and its half sizes along them.
struct Box2 {
    Vec2 centre{0, 0};
    Vec2 axisX{1, 0};
    Vec2 axisZ{0, 1};
    Vec2 half{0.5f, 0.5f};
};

// The ground plan of a box collider on `object`, in world units.
Box2 footprint(const SceneObject& object, const BoxCollider& box);
// Box2 grown by `margin` on every side.
Box2 grown(Box2 box, float margin);
// How deep the two rectangles overlap along the axis where they overlap least; at or
// below 0 they do not touch (minus the gap along the axis that separates them).
float overlapDepth(const Box2& a, const Box2& b);
// Where the segment from `a` to `b` first lies inside `box`, as a fraction 0..1 of the
// way; nothing when it never does.
std::optional<float> entersAt(const Vec2& a, const Vec2& b, const Box2& box);
// The fraction 0..1 of the way from `a` to `b` closest to `p`.
float closestOnSegment(const Vec2& a, const Vec2& b, const Vec2& p);

}  // namespace kerbside::builder

#pragma once
// The ground plane the instructor plans on: directions and places without their height,
// and a place as the lines of a drive name it, "(243, 218)".

#include <cstdio>
#include <string>

#include "engine/core/math.h"

namespace kerbside {

inline Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

// `v` on the ground and of length 1; nothing when it has no length there.
inline Vec3 flatDirection(const Vec3& v) {
    const Vec3 f = flat(v);
    const float length = glm::length(f);
    return length > 1e-4f ? f / length : Vec3{0, 0, 0};
}

inline std::string placeText(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

}  // namespace kerbside

/*
 * Turns an object's BoxCollider into a box in world space, and tests points against that box along
 * its own axes.
 */
#include "instructor/zone_box.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/colliders.h"

namespace kerbside {

bool ZoneBox::containsFlat(const Vec3& point, float margin) const {
    // Undoing the rotation lets a turned zone be checked with two plain range tests.
    const Vec3 local = glm::inverse(rotation) * (point - centre);
    return std::abs(local.x) <= half.x + margin && std::abs(local.z) <= half.z + margin;
}

std::optional<ZoneBox> zoneBoxOf(const SceneObject& object) {
    const BoxCollider* box = object.getComponent<BoxCollider>();
    if (!box) return std::nullopt;
    const Transform& t = object.transform();
    const Vec3 scale = t.lossyScale();
    ZoneBox zone;
    zone.rotation = t.rotation();
    zone.centre = t.position() + zone.rotation * (box->center * scale);
    // A mirrored (negative) scale must not give negative half sizes.
    zone.half = glm::abs(box->size * scale) * 0.5f;
    return zone;
}

}  // namespace kerbside

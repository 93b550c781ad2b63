#pragma once
// ZoneBox: where a trigger zone is in the world, as a box (centre, rotation, half
// sizes), taken from the zone's BoxCollider and its object's pose and scale.

#include <optional>

#include "engine/core/math.h"

namespace kerbside {

class SceneObject;

struct ZoneBox {
    Vec3 centre{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 half{0, 0, 0};

    // True when `point` lies inside the box grown by `margin` on every side; the height
    // is not compared (a zone stands on the road whatever its height).
    bool containsFlat(const Vec3& point, float margin = 0) const;
};

// The box of the object's first BoxCollider; none without one.
std::optional<ZoneBox> zoneBoxOf(const SceneObject& object);

}  // namespace kerbside

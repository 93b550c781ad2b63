/*
 * Moves a walker along its own forward direction flattened onto the ground, so whatever turns it
 * also steers it.
 */
#include "world/walk_forward.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace kerbside {

void WalkForward::reflect(TypeBuilder<WalkForward>& t) {
    t.field("speed", &WalkForward::speed);
}

void WalkForward::update() {
    if (!std::isfinite(speed) || speed < 0) {
        speedFault_.report(*this, "walking speed " + std::to_string(speed) + " is not a speed of 0 or more");
        return;
    }
    speedFault_.clear();
    Transform& walker = transform();
    Vec3 heading = walker.forward();
    heading.y = 0;
    const float length = glm::length(heading);
    // Facing straight up or down there is no way ahead to walk.
    if (!(length > 1e-6f)) return;
    const float dt = static_cast<float>(runtime().time().deltaTime());
    // Dividing by length keeps full speed at any pitch: with length 0.5, speed 1.4 and dt 0.1 the
    // step is still 0.14 units.
    walker.setPosition(walker.position() + heading * (speed * dt / length));
}

}  // namespace kerbside

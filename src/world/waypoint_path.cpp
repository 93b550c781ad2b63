#include "world/waypoint_path.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kerbside {

std::vector<Handle<SceneObject>> collectWaypoints(const SceneObject* group) {
    std::vector<Handle<SceneObject>> waypoints;
    if (!group || !group->activeInHierarchy()) return waypoints;
    group->walk([&](SceneObject& o) {
        if (&o != group && o.activeInHierarchy()) waypoints.push_back(o.handle());
        return true;
    });
    return waypoints;
}

bool waypointPosition(const std::vector<Handle<SceneObject>>& waypoints, int index, Vec3& position,
                      std::string& error) {
    if (index < 0 || static_cast<std::size_t>(index) >= waypoints.size()) {
        error = "waypoint index " + std::to_string(index) + " is outside its path of " +
                std::to_string(waypoints.size()) + " waypoints";
        return false;
    }
    const SceneObject* waypoint = waypoints[static_cast<std::size_t>(index)].get();
    if (!waypoint) {
        error = "waypoint " + std::to_string(index) + " of its path has been destroyed";
        return false;
    }
    position = waypoint->transform().position();
    return true;
}

namespace {

// The yaw of `rotation` as its Euler angles (Z, X, Y) give it, in degrees: what is left
// of it once pitch and roll are cleared. Read from the axes directly: this runs for
// every car and walker every frame.
float yawOf(const Quat& rotation) {
    const Vec3 forward = rotation * math::kForward;
    if (std::abs(forward.y) < 0.9999995f) return glm::degrees(std::atan2(forward.x, forward.z));
    // Facing straight up or down, the yaw is the right axis's.
    const Vec3 right = rotation * math::kRight;
    return glm::degrees(std::atan2(-right.z, right.x));
}

}  // namespace

void turnTowardWaypoint(Transform& mover, const Vec3& target, float dt) {
    const Quat current = mover.rotation();
    const Quat heading = math::lookRotation(target - mover.position(), math::kUp, current);
    mover.setRotation(math::angleAxis(yawOf(math::slerp(current, heading, 2.0f * dt)), math::kUp));
}

bool reachedWaypoint(const Transform& mover, const Vec3& target, float radius) {
    Vec3 level = target;
    level.y = mover.position().y;
    return glm::length(mover.inverseTransformPoint(level)) <= radius;
}

}  // namespace kerbside

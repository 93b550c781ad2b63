/*
 * Does the two halves of a path step that need no template: headFor resolves the target, moves and
 * turns, then arriveAt tests arrival and advances the index both use through the follower.
 */
#include "world/waypoint_stepper.h"

#include <string>

#include "engine/core/transform.h"
#include "world/fault_report.h"
#include "world/waypoint_path.h"

namespace kerbside::waypoint_step_detail {

std::optional<Vec3> headFor(const WaypointFollower& f, std::optional<float> distance, float dt) {
    Vec3 target;
    std::string error;
    if (!waypointPosition(f.waypoints, f.index, target, error)) {
        f.fault.report(f.owner, error);
        return std::nullopt;
    }
    f.fault.clear();
    if (distance) f.mover.setPosition(math::moveTowards(f.mover.position(), target, *distance));
    turnTowardWaypoint(f.turned, target, dt);
    return target;
}

WaypointStep arriveAt(const WaypointFollower& f, const Vec3& target) {
    if (!reachedWaypoint(f.mover, target, f.arrivalRadius)) return WaypointStep::OnTheWay;
    ++f.index;
    // With 4 waypoints, index 3 becomes 4, fails this test and wraps to 0 as Lapped.
    if (static_cast<std::size_t>(f.index) < f.waypoints.size()) return WaypointStep::Reached;
    f.index = 0;
    return WaypointStep::Lapped;
}

}  // namespace kerbside::waypoint_step_detail

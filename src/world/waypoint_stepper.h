#pragma once
// One frame along a waypoint path, as AI cars and walkers both take it: head for the
// waypoint at the follower's index, move toward it, turn toward it, and move the index
// on once the waypoint is reached, back to the first after the last (paths are loops).
//
// What differs between followers stays theirs: how far they move in the frame (a car
// its speed, a ghost car 5 units a second, a walker not at all, its legs move it), what
// they do between the turn and the arrival test (a car decides its next speed and spins
// its wheels), and what a finished lap means (a ghost car jumps back to its lap start).
// An index outside the path, or a destroyed waypoint, is logged once through the
// follower's FaultReport and the frame does nothing.

#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Component;
class FaultReport;
class SceneObject;
class Transform;

struct WaypointFollower {
    const Component& owner;  // named in the log when its path cannot be followed
    const std::vector<Handle<SceneObject>>& waypoints;
    int& index;           // the waypoint headed for
    float arrivalRadius;  // in the mover's local units, height ignored (reachedWaypoint)
    Transform& mover;     // moved toward the waypoint and tested for arrival
    Transform& turned;    // turned toward it: the mover itself unless the scene names another
    FaultReport& fault;
};

enum class WaypointStep {
    OffPath,  // the index is outside the path or its waypoint is gone: nothing moved
    OnTheWay,
    Reached,  // the index moved on to the next waypoint
    Lapped,   // the last waypoint was reached: the index is back at 0
};

namespace waypoint_step_detail {
std::optional<Vec3> headFor(const WaypointFollower& f, std::optional<float> distance, float dt);
WaypointStep arriveAt(const WaypointFollower& f, const Vec3& target);
}  // namespace waypoint_step_detail

// `distance`: how far the mover goes straight toward the waypoint this frame (all three
// axes, never past it); nullopt leaves its position to something else. `dt`: the
// frame's seconds of scaled game time, for the turn. `beforeArrival` runs after the move
// and the turn, before the arrival test, and not at all when the path is unusable.
template <class BeforeArrival>
WaypointStep stepAlongPath(const WaypointFollower& f, std::optional<float> distance, float dt,
                           BeforeArrival&& beforeArrival) {
    const std::optional<Vec3> target = waypoint_step_detail::headFor(f, distance, dt);
    if (!target) return WaypointStep::OffPath;
    beforeArrival();
    return waypoint_step_detail::arriveAt(f, *target);
}

inline WaypointStep stepAlongPath(const WaypointFollower& f, std::optional<float> distance, float dt) {
    return stepAlongPath(f, distance, dt, [] {});
}

}  // namespace kerbside

#pragma once
// What AI cars and walkers share about following a waypoint path: collecting the
// waypoints of a path group, the turn toward the next waypoint and the arrival test.
//
// A path group is an object whose active descendants, depth first (a parent before its
// children, siblings in order), are the waypoints of a closed loop; the group itself is
// not one. Only the waypoints' world positions matter. Distances are world units, times
// are seconds of scaled game time (a hundredth of real time behind the pause window).

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class SceneObject;
class Transform;

// The waypoints below `group` as they are now: switching a waypoint off later does not
// take it out of a list already made. Empty for a missing or inactive group.
std::vector<Handle<SceneObject>> collectWaypoints(const SceneObject* group);

// The world position of waypoint `index`; false, with what is wrong in `error`, when the
// index lies outside the path or the waypoint has been destroyed.
bool waypointPosition(const std::vector<Handle<SceneObject>>& waypoints, int index, Vec3& position,
                      std::string& error);

// Turns `mover` toward `target` (world up as up) by the fraction 2 x dt of the angle
// left, then clears pitch and roll so that it stays upright. A target at the mover's
// own position keeps the heading.
void turnTowardWaypoint(Transform& mover, const Vec3& target, float dt);

// True when `target`, taken at the mover's own height, lies within `radius` of the mover
// in the mover's local units: height never counts, and a mover scaled by 2 arrives from
// twice as far away.
bool reachedWaypoint(const Transform& mover, const Vec3& target, float radius);

}  // namespace kerbside

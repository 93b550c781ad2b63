#pragma once
// The lesson's route as the instructor plans it: from where the car stands, along the
// lanes, through each checkpoint in turn, to the parking bay, never through a zone that
// must not be entered (a no-entry road, a double line, a turn or a U-turn the signs
// forbid, the wrong way of a one-way street). The route ends where the car's middle
// stands in the middle of the bay.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "instructor/lane_graph.h"
#include "instructor/zone_box.h"

namespace kerbside {

struct RouteGoal {
    std::string name;  // for the reason a route cannot be planned: "Checkpoint2"
    ZoneBox box;
};

struct Route {
    std::vector<Vec3> points;
    std::vector<int> limits;  // at each point, its lane's limit (0: none)
    std::string error;        // empty when the route reaches every goal
};

// How far the car's body reaches either side of its middle: a lane point nearer than
// this to a forbidden zone would take the car into it.
inline constexpr float kCarHalfWidth = 1.0f;

Route planRoute(const LaneGraph& lanes, const Vec3& start, const Vec3& heading,
                const std::vector<RouteGoal>& goals, const std::vector<ZoneBox>& forbidden);

}  // namespace kerbside

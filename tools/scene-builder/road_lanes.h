#pragma once
// The lanes of the town (RoadLane objects linked by `next`) and the paths laid on them:
// the AI traffic's loops (PathO), the walkers' paths over the zebras (#walk<i>) and round
// the blocks on the pavements (#stroll<i>, from the plan's `strolls`), all from the road
// plan (road_plan.h), so that a loop keeps to its lane and never runs against a one-way
// road (a plan whose loop would is refused, naming the loop and the leg).
//
//   a road's lane          "Lane<road><F|B><i>", id lane<road><F|B><i>: F runs from the
//                          road's `from` to its `to`, i = 0 the right-hand lane
//   a turn in a junction   "Turn<node><from side><to side><i>"
//   the roundabout         "Enter<node><side>" (and "...<side><i>" from lane i > 0),
//                          "Ring<node><k>" (anticlockwise), "Leave<node><side>"
//   a dead end             "UTurn<node>", round its turning circle
//
// The loops' waypoints also go to `places["loops"]`: {<loop>: {count, slots: [{at, heading,
// next}]}}, a place for a car at each waypoint, `next` being the waypoint it drives to.

#include "expression.h"
#include "road_plan.h"

namespace kerbside::builder {

void layLanesAndPaths(const RoadPlan& plan, Json& lanes, Json& paths, Json& places);

}  // namespace kerbside::builder

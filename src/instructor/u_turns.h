#pragma once
// U-turns where a sign allows them. The lanes themselves never turn back; a zone tagged
// "UTF" (the U-turn made where it is allowed) lies on the lane a car is on after the
// turn, so the instructor adds a way round to it from the lane running the other way,
// a little beyond: a swing out toward its own kerb, a half circle over both lanes and
// back into the lane through the zone. A car that cannot turn tighter than the road is
// wide uses the whole road for it, as a driver does.

#include <vector>

#include "instructor/lane_graph.h"
#include "instructor/zone_box.h"

namespace kerbside {

// Adds a U-turn for each zone that has a lane through it and one the other way beside
// it; returns how many it added.
int addUTurns(LaneGraph& lanes, const std::vector<ZoneBox>& allowed);

}  // namespace kerbside

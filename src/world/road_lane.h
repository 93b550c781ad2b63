#pragma once
// RoadLane: one lane of the town's road network as a driver knows it. The object's
// active descendants, depth first, are the lane's waypoints in driving order along the
// lane's centre (an open polyline, not a loop: see waypoint_path.h for how they are
// collected). `next` names the lanes a car may continue into from this lane's last
// waypoint (straight on, the turns a junction allows); a lane whose `next` is empty ends
// at the town's edge or in a dead end.
//
// The network is content: the town's builder lays the lanes from the same road plan as
// the asphalt, so they follow the roads. Nothing of the game's rules reads them. The
// instructor plans and steers with them, the scene builder checks that each lesson's
// route can be driven on them, and the F3 overlay can draw them.
//
// Fields:
//   `next`        lanes reachable from this lane's end
//   `speedLimit`  the limit the road's signs give, km/h (0 when the road has no sign)
//   `width`       lane width, world units
//   `oneWay`      the road carries traffic in this lane's direction only
//   `kind`        what the lane's end leads into: "road", "junction", "roundabout",
//                 "bay" (a parking bay's approach) or "end"

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;

class RoadLane : public Component {
  public:
    static constexpr const char* kTypeName = "RoadLane";
    static void reflect(TypeBuilder<RoadLane>& t);

    std::vector<Handle<RoadLane>> next;
    int speedLimit = 0;
    float width = 3.5f;
    bool oneWay = false;
    std::string kind = "road";

    // The lane's waypoints' world positions as they are now, in driving order.
    std::vector<Vec3> points() const;
};

}  // namespace kerbside

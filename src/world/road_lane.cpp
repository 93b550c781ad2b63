/*
 * Derives a lane's polyline from the scene objects below it on each call; nothing is cached, so
 * moved waypoints show up at once.
 */
#include "world/road_lane.h"

#include "engine/core/scene_object.h"
#include "world/waypoint_path.h"

namespace kerbside {

void RoadLane::reflect(TypeBuilder<RoadLane>& t) {
    t.field("next", &RoadLane::next);
    t.field("speedLimit", &RoadLane::speedLimit);
    t.field("width", &RoadLane::width);
    t.field("oneWay", &RoadLane::oneWay);
    t.field("kind", &RoadLane::kind);
}

// An inactive lane gives an empty list, as collectWaypoints returns nothing for an inactive group.
std::vector<Vec3> RoadLane::points() const {
    std::vector<Vec3> out;
    for (const Handle<SceneObject>& waypoint : collectWaypoints(&gameObject())) {
        if (const SceneObject* object = waypoint.get()) out.push_back(object->transform().position());
    }
    return out;
}

}  // namespace kerbside

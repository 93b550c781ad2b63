#include "instructor/route_plan.h"

#include <cstdio>

namespace kerbside {

namespace {

std::string where(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

}  // namespace

Route planRoute(const LaneGraph& lanes, const Vec3& start, const Vec3& heading,
                const std::vector<RouteGoal>& goals, const std::vector<ZoneBox>& forbidden) {
    Route route;
    if (lanes.empty()) {
        route.error = "route not connected: the town has no lanes to drive on";
        return route;
    }
    int at = lanes.entry(start, heading);
    if (at < 0) {
        route.error = "route not connected: no lane runs the car's way near " + where(start);
        return route;
    }
    std::vector<char> blocked(lanes.size(), 0);
    for (std::size_t n = 0; n < lanes.size(); ++n)
        for (const ZoneBox& zone : forbidden)
            if (zone.containsFlat(lanes.node(static_cast<int>(n)).position, kCarHalfWidth)) blocked[n] = 1;
    route.points.push_back(start);
    for (std::size_t g = 0; g < goals.size(); ++g) {
        const ZoneBox& box = goals[g].box;
        const std::vector<int> leg = lanes.shortest(
            at, [&](int n) { return box.containsFlat(lanes.node(n).position); },
            [&](int n) { return blocked[static_cast<std::size_t>(n)] != 0; });
        if (leg.empty()) {
            route.error = "route not connected: no lane leads from " + where(lanes.node(at).position) +
                          " to " + goals[g].name + " at " + where(box.centre) + " without a forbidden zone";
            return route;
        }
        for (std::size_t k = 1; k < leg.size(); ++k) route.points.push_back(lanes.node(leg[k]).position);
        at = leg.back();
        // In the bay: on along the lane while that brings the car's middle nearer the bay's.
        if (g + 1 == goals.size()) {
            for (;;) {
                const LaneGraph::Node& node = lanes.node(at);
                if (node.out.empty()) break;
                const int next = node.out.front();
                const Vec3 p = lanes.node(next).position;
                if (!box.containsFlat(p) ||
                    glm::length(p - box.centre) >= glm::length(node.position - box.centre))
                    break;
                route.points.push_back(p);
                at = next;
            }
        }
    }
    return route;
}

}  // namespace kerbside

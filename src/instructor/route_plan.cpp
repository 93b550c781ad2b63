#include "instructor/route_plan.h"

#include "instructor/ground.h"

namespace kerbside {

namespace {

// Where a bay is entered: this far before its mouth the car leaves its lane, metres.
constexpr float kBayRunIn = 6;

// The bay's two mouths (either end of its length) and the point before each.
Vec3 beforeMouth(const ZoneBox& bay, float end) {
    const Vec3 along = bay.rotation * Vec3{0, 0, 1};
    return bay.centre + along * (end * (bay.half.z + kBayRunIn));
}

// The lane points the car can come to from point `from` without passing a blocked one.
std::vector<char> reachable(const LaneGraph& lanes, int from, const std::vector<char>& blocked) {
    std::vector<char> seen(lanes.size(), 0);
    std::vector<int> todo{from};
    seen[static_cast<std::size_t>(from)] = 1;
    while (!todo.empty()) {
        const int n = todo.back();
        todo.pop_back();
        for (const int next : lanes.node(n).out) {
            const auto k = static_cast<std::size_t>(next);
            if (seen[k] || blocked[k]) continue;
            seen[k] = 1;
            todo.push_back(next);
        }
    }
    return seen;
}

// -1 when a lane runs through the bay; else the lane point nearest to the run-in of
// either mouth that the car can reach from `from`. A car park's bay lies off the lanes,
// by the end of the lane into its gate and by the start of the lane out of it: only the
// first is a way in.
int bayMouth(const LaneGraph& lanes, const ZoneBox& bay, int from, const std::vector<char>& blocked) {
    const std::vector<char> canReach = reachable(lanes, from, blocked);
    float best = 1e9f;
    int found = -1;
    for (std::size_t n = 0; n < lanes.size(); ++n) {
        const Vec3 p = lanes.node(static_cast<int>(n)).position;
        if (bay.containsFlat(p)) return -1;
        if (!canReach[n]) continue;
        for (const float end : {-1.0f, 1.0f}) {
            Vec3 to = beforeMouth(bay, end) - p;
            to.y = 0;
            if (glm::length(to) < best) {
                best = glm::length(to);
                found = static_cast<int>(n);
            }
        }
    }
    return found;
}

// From the lane point by the bay, a smooth way in to the middle of the bay, nose first.
void intoTheBay(Route& route, const LaneGraph::Node& from, const ZoneBox& bay) {
    const Vec3 near = beforeMouth(bay, -1), far = beforeMouth(bay, 1);
    const Vec3 runIn = glm::length(near - from.position) < glm::length(far - from.position) ? near : far;
    const Vec3 mouth = glm::mix(runIn, bay.centre, kBayRunIn / (kBayRunIn + bay.half.z));
    // A curve from the lane toward the mouth, then straight in.
    constexpr int kPieces = 8;
    for (int k = 1; k <= kPieces; ++k) {
        const float t = static_cast<float>(k) / kPieces;
        route.points.push_back((1 - t) * (1 - t) * from.position + 2 * (1 - t) * t * runIn + t * t * mouth);
        route.limits.push_back(from.speedLimit);
    }
    route.points.push_back(bay.centre);
    route.limits.push_back(from.speedLimit);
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
        route.error = "route not connected: no lane runs the car's way near " + placeText(start);
        return route;
    }
    std::vector<char> blocked(lanes.size(), 0);
    for (std::size_t n = 0; n < lanes.size(); ++n)
        for (const ZoneBox& zone : forbidden)
            if (zone.containsFlat(lanes.node(static_cast<int>(n)).position, kCarHalfWidth)) blocked[n] = 1;
    route.points.push_back(start);
    route.limits.push_back(lanes.node(at).speedLimit);
    for (std::size_t g = 0; g < goals.size(); ++g) {
        const ZoneBox& box = goals[g].box;
        const bool bay = g + 1 == goals.size();
        // A bay off the lanes is driven into from the lane point nearest its mouth.
        const int mouth = bay ? bayMouth(lanes, box, at, blocked) : -1;
        const std::vector<int> leg = lanes.shortest(
            at, [&](int n) { return mouth >= 0 ? n == mouth : box.containsFlat(lanes.node(n).position); },
            [&](int n) { return blocked[static_cast<std::size_t>(n)] != 0; });
        if (leg.empty()) {
            route.error = "route not connected: no lane leads from " + placeText(lanes.node(at).position) +
                          " to " + goals[g].name + " at " + placeText(box.centre) +
                          " without a forbidden zone";
            return route;
        }
        for (std::size_t k = 1; k < leg.size(); ++k) {
            route.points.push_back(lanes.node(leg[k]).position);
            route.limits.push_back(lanes.node(leg[k]).speedLimit);
        }
        at = leg.back();
        if (!bay) continue;
        if (mouth >= 0) {
            intoTheBay(route, lanes.node(at), box);
            continue;
        }
        // In the bay: on along the lane while that brings the car's middle nearer the bay's.
        for (;;) {
            const LaneGraph::Node& node = lanes.node(at);
            if (node.out.empty()) break;
            const int next = node.out.front();
            const Vec3 p = lanes.node(next).position;
            if (!box.containsFlat(p) ||
                glm::length(p - box.centre) >= glm::length(node.position - box.centre))
                break;
            route.points.push_back(p);
            route.limits.push_back(lanes.node(next).speedLimit);
            at = next;
        }
    }
    return route;
}

}  // namespace kerbside

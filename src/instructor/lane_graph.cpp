/*
 * Lays lanes out as a directed graph of closely spaced points and finds the shortest way through
 * it. Lanes come from the scene or as plain paths, and both routes end in the same builder, which
 * places the points, joins the lanes and then gives the points their directions. Extra links can
 * be added afterwards. A search usually starts from the point that `entry` picks for a position
 * and heading, and yields node indices in driving order. Nodes are only ever appended, so an index
 * stays valid once given out.
 */
#include "instructor/lane_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/core/scene.h"
#include "instructor/ground.h"
#include "world/road_lane.h"

namespace kerbside {

// `step` must be above 0, since it divides the segment lengths. The points of one lane get
// consecutive indices in driving order, and an empty lane keeps -1 in `first` and `last`, so
// nothing links to or from it.
LaneGraph LaneGraph::fromLanes(const std::vector<LanePath>& lanes, float step) {
    LaneGraph graph;
    std::vector<int> first(lanes.size(), -1), last(lanes.size(), -1);
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        const std::vector<Vec3>& points = lanes[l].points;
        if (points.empty()) continue;
        first[l] = static_cast<int>(graph.nodes_.size());
        const int limit = lanes[l].speedLimit;
        graph.nodes_.push_back({points.front(), {0, 0, 1}, {}, limit});
        for (std::size_t p = 1; p < points.size(); ++p) {
            const Vec3 from = points[p - 1], to = points[p];
            // Rounding up keeps the spacing at or below `step`: 5 m with a step of 2 gives 3
            // pieces of about 1.67 m. Two equal points still give one piece, which avoids dividing
            // by 0 below.
            const int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(to - from) / step)));
            for (int k = 1; k <= pieces; ++k)
                graph.nodes_.push_back(
                    {glm::mix(from, to, static_cast<float>(k) / pieces), {0, 0, 1}, {}, limit});
        }
        last[l] = static_cast<int>(graph.nodes_.size()) - 1;
        for (int n = first[l]; n < last[l]; ++n)
            graph.nodes_[static_cast<std::size_t>(n)].out.push_back(n + 1);
    }
    // A lane may lead to one later in the list, so the joins wait until every lane has its first
    // index.
    for (std::size_t l = 0; l < lanes.size(); ++l) {
        if (last[l] < 0) continue;
        for (int next : lanes[l].next)
            if (next >= 0 && static_cast<std::size_t>(next) < lanes.size() && first[next] >= 0)
                graph.nodes_[static_cast<std::size_t>(last[l])].out.push_back(first[next]);
    }
    // Each point's direction: toward the point it leads to; a point on top of the one it
    // leads to (a lane's end where the next lane starts) takes that one's, and a lane's
    // last point the direction it came in along.
    std::vector<char> known(graph.nodes_.size(), 0);
    for (std::size_t n = 0; n < graph.nodes_.size(); ++n) {
        Node& node = graph.nodes_[n];
        for (int to : node.out) {
            const Vec3 d = flatDirection(graph.nodes_[static_cast<std::size_t>(to)].position - node.position);
            if (d != Vec3{0, 0, 0}) {
                node.direction = d;
                known[n] = 1;
                break;
            }
        }
    }
    // Going backwards settles a point's successor in the same lane first, so a run of coincident
    // points passes the direction back along itself.
    for (std::size_t n = graph.nodes_.size(); n-- > 0;) {
        Node& node = graph.nodes_[n];
        if (known[n]) continue;
        for (int to : node.out)
            if (known[static_cast<std::size_t>(to)]) {
                node.direction = graph.nodes_[static_cast<std::size_t>(to)].direction;
                known[n] = 1;
                break;
            }
        if (!known[n] && n > 0 && known[n - 1]) node.direction = graph.nodes_[n - 1].direction;
    }
    return graph;
}

// Handles that no longer resolve, or that lead to a lane the scene search did not return, are
// dropped.
LaneGraph LaneGraph::fromScene(const Scene& scene, float step) {
    const std::vector<RoadLane*> found = scene.findObjectsOfType<RoadLane>();
    std::unordered_map<const RoadLane*, int> index;
    for (std::size_t i = 0; i < found.size(); ++i) index[found[i]] = static_cast<int>(i);
    std::vector<LanePath> lanes(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        lanes[i].points = found[i]->points();
        lanes[i].speedLimit = found[i]->speedLimit;
        for (const Handle<RoadLane>& next : found[i]->next)
            if (const RoadLane* lane = next.get(); lane && index.contains(lane))
                lanes[i].next.push_back(index[lane]);
    }
    return fromLanes(lanes, step);
}

// With an empty `via` this is a direct edge. The nodes are indexed afresh after each `push_back`,
// because growing the vector would invalidate a held reference.
bool LaneGraph::addLink(int from, int to, const std::vector<Vec3>& via) {
    const int count = static_cast<int>(nodes_.size());
    if (from < 0 || to < 0 || from >= count || to >= count) return false;
    int at = from;
    for (const Vec3& point : via) {
        const int next = static_cast<int>(nodes_.size());
        nodes_.push_back({point, {0, 0, 1}, {}});
        nodes_[static_cast<std::size_t>(at)].out.push_back(next);
        at = next;
    }
    nodes_[static_cast<std::size_t>(at)].out.push_back(to);
    // The new points look toward the one they lead to.
    for (int n = count; n < static_cast<int>(nodes_.size()); ++n) {
        Node& node = nodes_[static_cast<std::size_t>(n)];
        const Vec3 d =
            flatDirection(nodes_[static_cast<std::size_t>(node.out.front())].position - node.position);
        if (d != Vec3{0, 0, 0}) node.direction = d;
    }
    return true;
}

int LaneGraph::entry(const Vec3& position, const Vec3& heading, float reach) const {
    const Vec3 facing = flatDirection(heading);
    int best = -1;
    float bestDistance = reach;
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        Vec3 to = nodes_[n].position - position;
        to.y = 0;
        const float distance = glm::length(to);
        // For unit directions 0.5 means within 60 degrees, which rules out the oncoming lane.
        // Height is ignored, and at equal distance the later node wins.
        if (distance > bestDistance || glm::dot(nodes_[n].direction, facing) < 0.5f) continue;
        best = static_cast<int>(n);
        bestDistance = distance;
    }
    return best;
}

// Dijkstra's search by metres. The start itself never counts as the goal and is not tested against
// `blocked`. The result includes both ends, and is empty when the goal cannot be reached.
std::vector<int> LaneGraph::shortest(int from, const std::function<bool(int)>& goal,
                                     const std::function<bool(int)>& blocked) const {
    if (from < 0 || static_cast<std::size_t>(from) >= nodes_.size()) return {};
    std::vector<float> cost(nodes_.size(), std::numeric_limits<float>::infinity());
    std::vector<int> before(nodes_.size(), -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(from)] = 0;
    open.push({0.0f, from});
    while (!open.empty()) {
        const auto [c, n] = open.top();
        open.pop();
        // The queue cannot lower an entry's cost, so a node pushed at 12 and again at 9 is in it
        // twice; the 9 comes out first and the 12 is skipped here.
        if (c > cost[static_cast<std::size_t>(n)]) continue;
        // Tested on leaving the queue, not on entering it, because only then is the cost known to
        // be the lowest.
        if (n != from && goal(n)) {
            std::vector<int> chain;
            // The start keeps -1 in `before`, as no path can cost less than its 0, and that ends
            // the walk back.
            for (int at = n; at >= 0; at = before[static_cast<std::size_t>(at)]) chain.push_back(at);
            std::reverse(chain.begin(), chain.end());
            return chain;
        }
        const Node& node = nodes_[static_cast<std::size_t>(n)];
        for (int to : node.out) {
            if (blocked(to)) continue;
            const float next = c + glm::length(nodes_[static_cast<std::size_t>(to)].position - node.position);
            if (next < cost[static_cast<std::size_t>(to)]) {
                cost[static_cast<std::size_t>(to)] = next;
                before[static_cast<std::size_t>(to)] = n;
                open.push({next, to});
            }
        }
    }
    return {};
}

}  // namespace kerbside

#pragma once
// LaneGraph: the road network as a driver plans on it. Each lane's centre line is cut
// into points a short step apart; a point leads to the next one of its lane, and a
// lane's last point to the first point of every lane it continues into. Planning is
// the shortest way along these links, so it works on any network the lanes describe
// (a grid, bends, a roundabout, one-way streets) and never on a layout of its own.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside {

class Scene;

// One lane as plain data: its centre line in driving order, the lanes (indices into
// the same list) it continues into, and the limit its road's signs give (0: none).
struct LanePath {
    std::vector<Vec3> points;
    std::vector<int> next;
    int speedLimit = 0;
};

class LaneGraph {
  public:
    struct Node {
        Vec3 position{0, 0, 0};
        Vec3 direction{0, 0, 1};  // the way the lane runs here, flat and of length 1
        std::vector<int> out;
        int speedLimit = 0;  // the lane's, km/h; 0 for none
    };

    // Points at most `step` apart along every lane; a `next` outside the list is skipped.
    static LaneGraph fromLanes(const std::vector<LanePath>& lanes, float step = 1.5f);
    // Every active RoadLane of the scene, in hierarchy order.
    static LaneGraph fromScene(const Scene& scene, float step = 1.5f);

    bool empty() const { return nodes_.empty(); }
    std::size_t size() const { return nodes_.size(); }
    const Node& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }

    // The point a car at `position` heading along `heading` joins: the nearest within
    // `reach` whose lane runs within 60 degrees of the heading; -1 when there is none.
    int entry(const Vec3& position, const Vec3& heading, float reach = 8) const;

    // A way from point `from` to point `to` off the lanes, through `via` (a U-turn where
    // the signs allow one); false when either point does not exist.
    bool addLink(int from, int to, const std::vector<Vec3>& via);
    // The shortest chain of points from `from` to the first point `goal` accepts, never
    // through a point `blocked` refuses (`from` itself is never refused); empty when no
    // such chain exists.
    std::vector<int> shortest(int from, const std::function<bool(int)>& goal,
                              const std::function<bool(int)>& blocked) const;

  private:
    std::vector<Node> nodes_;
};

}  // namespace kerbside

/*
 * Turns the road plan into RoadLane objects, the paths of cars and walkers, and the start slots of
 * the car loops. LaneBuilder first lays the lanes of every road, then the pieces that connect them
 * at each node, recording links by id as it goes. The `next` lists are written after that, when
 * all links are known. Loops follow these links and points, so they come later still, and the
 * merge check needs the movements the loops have noted. A plan that cannot be built ends in a
 * std::runtime_error.
 */
#include "road_lanes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "road_json.h"
#include "road_places.h"

namespace kerbside::builder {
namespace {

constexpr double kCarHeight = 0.75;  // an AI car's centre above the road

// The turn between two headings in degrees, from -180 up to 180, positive to the right. From 350
// to 10 it is fmod(200, 360) - 180 = 20, not -340. Adding 540 keeps the argument of fmod positive
// for headings within one full circle of each other.
double wrapTurn(double from, double to) {
    return std::fmod(to - from + 540, 360) - 180;
}

// Points along one lane of a road between two distances: the line's own vertices (the
// bends) and one every 10.
std::vector<P3> lanePoints(const Road& road, bool forward, int lane) {
    // For a road from 8 to 30 with a bend at 19 this collects 8, 18, 28, 19 and 30. After sorting,
    // 19 is dropped as less than 1.5 past 18, which leaves 8, 18, 28, 30.
    std::vector<double> ds;
    for (double d = road.startAt; d < road.endAt; d += 10) ds.push_back(d);
    for (double s : road.s)
        if (s > road.startAt && s < road.endAt) ds.push_back(s);
    ds.push_back(road.endAt);
    std::sort(ds.begin(), ds.end());
    ds.erase(std::unique(ds.begin(), ds.end(), [](double a, double b) { return b - a < 1.5; }), ds.end());
    // Points run in the direction of travel. The reversal has to come last, since the merging
    // above expects rising distances.
    if (!forward) std::reverse(ds.begin(), ds.end());
    std::vector<P3> out;
    for (double d : ds) out.push_back(road.lanePoint(forward, lane, d).at);
    return out;
}

// A curve from the end of one lane into the start of another, through the point where
// their directions cross (or straight across when they run on in line).
std::vector<P3> turnPoints(P3 a, double ha, P3 b, double hb) {
    const P3 fa = forwardOf(ha), fb = forwardOf(hb);
    P3 control = (a + b) * 0.5;
    // The cross product of the two directions, close to zero when they are nearly parallel. The
    // crossing would then lie very far off or nowhere, so the midpoint stays as the control point.
    const double denom = fa.x * fb.z - fa.z * fb.x;
    if (std::abs(denom) > 0.2) {
        const P3 d = b - a;
        const double t = (d.x * fb.z - d.z * fb.x) / denom;
        // Only a crossing ahead of a is used. With a at (0, 0) heading along z and b at (10, 10)
        // heading along x, t is 10 and the control point (0, 10).
        if (t > 0) control = a + fa * t;
    }
    control.y = (a.y + b.y) / 2;
    std::vector<P3> out;
    // A quadratic curve in seven points that starts at a and ends at b, so it meets both lanes. In
    // the example above the middle point, at t = 0.5, is (2.5, 7.5).
    for (int k = 0; k <= 6; ++k) {
        const double t = k / 6.0;
        out.push_back(a * ((1 - t) * (1 - t)) + control * (2 * t * (1 - t)) + b * (t * t));
    }
    return out;
}

struct LaneRef {
    int road = 0;
    bool forward = true;
};

// Serves one plan and one call of build: its maps and lists are only added to, so a second call
// would lay everything twice. It keeps a reference to the plan, which has to outlive it.
class LaneBuilder {
  public:
    explicit LaneBuilder(const RoadPlan& plan) : plan_(plan) {}

    // Replaces `lanes` and `paths`, and adds the key "loops" to `places`, leaving its other keys
    // as they are.
    void build(Json& lanes, Json& paths, Json& places) {
        for (std::size_t r = 0; r < plan_.roads.size(); ++r) {
            const Road& road = plan_.roads[r];
            for (const bool forward : {true, false}) {
                if (!forward && road.profile.oneWay) continue;
                const int count = road.profile.oneWay ? road.profile.lanes : road.profile.lanes;
                for (int i = 0; i < count; ++i) {
                    // The node the lane drives towards, which decides the lane's kind: the road's
                    // `to` going forward, its `from` going back.
                    const Node& end = *plan_.node(forward ? road.to : road.from);
                    add(laneId(road, forward, i),
                        "Lane" + road.name + (forward ? "F" : "B") + std::to_string(i),
                        lanePoints(road, forward, i), road, kindAt(end));
                }
            }
        }
        // Nodes come after all roads, and any control not named here, "lights" included, is laid
        // out as a junction.
        for (const Node& node : plan_.nodes) {
            if (node.control == "roundabout")
                roundabout(node);
            else if (node.control == "join")
                join(node);
            else if (node.control == "end")
                deadEnd(node);
            else
                junction(node);
        }
        lanes = Json::array();
        for (auto& [id, lane] : order_) {
            Json next = Json::array();
            for (const std::string& n : next_[id]) next.push_back("#" + n);
            // Relies on add() having put the RoadLane component first. Indexing next_ gives a lane
            // without links an empty list instead of a missing field.
            lane["components"][0]["fields"]["next"] = next;
            lanes.push_back(lane);
        }
        paths = Json::array();
        Json loops = Json::object();
        // Must run before checkMerges, which looks at the movements that loopPath notes.
        for (const Loop& loop : plan_.loops) paths.push_back(loopPath(loop, loops));
        checkMerges();
        places["loops"] = loops;
        for (std::size_t i = 0; i < plan_.crossings.size(); ++i) paths.push_back(walkPath(i));
        for (std::size_t i = 0; i < plan_.strolls.size(); ++i) paths.push_back(strollPath(i));
    }

  private:
    // Road "A" gives "laneAF0" for its first forward lane. route() and loopPath() search by this
    // form: the word "lane", the road, the direction, then the number.
    static std::string laneId(const Road& road, bool forward, int i) {
        return "lane" + road.name + (forward ? "F" : "B") + std::to_string(i);
    }

    // The kind "bay" marks the lane that ends at the car park's gate; LaneNetwork looks for that
    // word when it decides which lane serves a car park's bays.
    std::string kindAt(const Node& node) const {
        if (node.control == "roundabout") return "roundabout";
        if (node.control == "join") return "road";
        if (node.control == "end") return plan_.carPark && plan_.carPark->gate == node.name ? "bay" : "end";
        return "junction";
    }

    // Each id must be new: a repeated one would put a second object in order_ and overwrite the
    // first one's points. The waypoints become children in driving order, which is how LaneNetwork
    // reads them back.
    void add(const std::string& id, const std::string& name, const std::vector<P3>& points, const Road& road,
             const std::string& kind) {
        Json o{{"id", id}, {"name", name}};
        Json fields{{"speedLimit", road.limit},
                    {"width", rounded(road.profile.laneWidth())},
                    {"oneWay", road.profile.oneWay},
                    {"kind", kind}};
        o["components"] = Json::array({Json{{"type", "RoadLane"}, {"fields", fields}}});
        o["children"] = Json::array();
        for (std::size_t k = 0; k < points.size(); ++k)
            o["children"].push_back(sceneObject("W" + std::to_string(k), points[k]));
        order_.emplace_back(id, std::move(o));
        points_[id] = points;
    }

    // Works on ids alone, so a link may name a piece that has not been added yet, as the ring of a
    // roundabout does.
    void link(const std::string& from, const std::string& to) { next_[from].push_back(to); }

    // The lane of the arm's road that arrives at (or leaves) the node.
    std::string arriving(const Arm& arm, int lane) const {
        // Where the road starts at this node, its forward lanes lead away, so the lanes that
        // arrive are the backward ones; leaving() is the mirror case.
        return laneId(plan_.roads[arm.road], !arm.roadStartsHere, lane);
    }
    std::string leaving(const Arm& arm, int lane) const {
        return laneId(plan_.roads[arm.road], arm.roadStartsHere, lane);
    }
    int lanesOf(const Arm& arm) const { return plan_.roads[arm.road].profile.lanes; }

    void junction(const Node& node) {
        for (const Arm& in : node.arms) {
            if (!canArrive(plan_, in)) continue;
            for (const Arm& out : node.arms) {
                // An arm is not paired with itself, so a junction offers no U-turn.
                if (&in == &out || !canLeave(plan_, out)) continue;
                const Station a0 = arrival(plan_, node, in, 0);
                const Station b0 = departure(plan_, node, out, 0);
                // Lane 0 of both arms stands for the whole turn; the angle sorts it into right,
                // left or straight on.
                const double turn = wrapTurn(a0.heading, b0.heading);
                std::vector<std::pair<int, int>> pairs;  // arriving lane, leaving lane
                // A right turn runs between the lanes numbered 0, a left turn between the
                // highest-numbered ones. Straight on keeps the lane number, capped at the last
                // lane of the road ahead: two lanes into one give {0, 0} and {1, 0}.
                if (turn > 45)
                    pairs = {{0, 0}};  // right
                else if (turn < -45)
                    pairs = {{lanesOf(in) - 1, lanesOf(out) - 1}};  // left
                else
                    for (int i = 0; i < lanesOf(in); ++i) pairs.push_back({i, std::min(i, lanesOf(out) - 1)});
                for (auto [li, lo] : pairs) {
                    const Station a = arrival(plan_, node, in, 0, li);
                    const Station b = departure(plan_, node, out, 0, lo);
                    const std::string id = "turn" + node.name + in.side + out.side + std::to_string(li);
                    // Width and speed limit come from the road the turn leads into.
                    add(id, "Turn" + node.name + in.side + out.side + std::to_string(li),
                        turnPoints(a.at, a.heading, b.at, b.heading), plan_.roads[out.road], "road");
                    link(arriving(in, li), id);
                    link(id, leaving(out, lo));
                }
            }
        }
    }

    void join(const Node& node) {
        // A join needs two arms. It gets no connecting piece: lanes of the same number are linked
        // directly, up to the lane count of the narrower road.
        const Arm& a = node.arms[0];
        const Arm& b = node.arms[1];
        for (const auto& [in, out] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
            if (!canArrive(plan_, *in) || !canLeave(plan_, *out)) continue;
            for (int i = 0; i < std::min(lanesOf(*in), lanesOf(*out)); ++i)
                link(arriving(*in, i), leaving(*out, i));
        }
    }

    void deadEnd(const Node& node) {
        // The gate lane simply ends here, without a U-turn, because cars go on into the car park.
        if (plan_.carPark && plan_.carPark->gate == node.name) return;
        const Arm& arm = node.arms.front();
        if (!canArrive(plan_, arm) || !canLeave(plan_, arm)) return;  // a one-way road's end: no way back
        const Station a = arrival(plan_, node, arm, 0);
        const Road& road = plan_.roads[arm.road];
        const double r = road.profile.laneOffset(0);
        std::vector<P3> pts;
        // Half an ellipse around the node. At k = 0 it lies r to the right, on the arriving lane;
        // at k = 4 it is 6 beyond the road's end; at k = 8 it lies r to the left, on the lane
        // going back.
        for (int k = 0; k <= 8; ++k) {
            const double t = 3.14159265 * k / 8;
            pts.push_back(node.at + rightOf(a.heading) * (r * std::cos(t)) +
                          forwardOf(a.heading) * (6 * std::sin(t)));
        }
        const std::string id = "uturn" + node.name;
        add(id, "UTurn" + node.name, pts, road, "road");
        // All arriving lanes share the one curve, which leads back into lane 0.
        for (int lane = 0; lane < lanesOf(arm); ++lane) link(arriving(arm, lane), id);
        link(id, leaving(arm, 0));
    }

    // Round the island anticlockwise (traffic keeps right), entering and leaving at each arm.
    void roundabout(const Node& node) {
        // The middle of the ring: an island of 8 with a ring of 6 gives a radius of 11.
        const double radius = node.island + node.ring / 2;
        struct Key {
            double angle;
            const Arm* arm;
            bool entry;
        };
        std::vector<Key> keys;
        auto angleOf = [&](P3 p) { return std::atan2(p.z - node.at.z, p.x - node.at.x); };
        auto ringPoint = [&](double angle) {
            return P3{node.at.x + radius * std::cos(angle), node.at.y, node.at.z + radius * std::sin(angle)};
        };
        constexpr double kSlip = 0.25;  // radians past the lane's own angle where it meets the ring
        // Each arm gives up to two keys on the ring. Slipping the entry forward and the exit back,
        // in the direction of travel, lets cars leave a little before the arm's exit lane and join
        // a little after its entry lane.
        for (const Arm& arm : node.arms) {
            if (canArrive(plan_, arm))
                keys.push_back({angleOf(arrival(plan_, node, arm, 0).at) + kSlip, &arm, true});
            if (canLeave(plan_, arm))
                keys.push_back({angleOf(departure(plan_, node, arm, 0).at) - kSlip, &arm, false});
        }
        // Brings all angles into 0 to 2 pi so that they sort in travel order: -1.82 becomes 10.75
        // and then 4.46.
        for (Key& k : keys) k.angle = std::fmod(k.angle + 4 * 3.14159265, 2 * 3.14159265);
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.angle < b.angle; });
        const Road& anyRoad = plan_.roads[node.arms.front().road];
        const std::size_t n = keys.size();
        // Ring piece k runs from key k to key k + 1; the remainder makes the last piece lead into
        // the first.
        auto ringId = [&](std::size_t k) { return "ring" + node.name + std::to_string(k % n); };
        for (std::size_t k = 0; k < n; ++k) {
            double from = keys[k].angle, to = keys[(k + 1) % n].angle;
            // The piece that passes angle zero needs a full turn added: from 6.0 to 0.3 becomes
            // 6.0 to 6.58. A single key gives a whole circle.
            if (to <= from) to += 2 * 3.14159265;
            std::vector<P3> pts;
            // Enough steps to keep each within about 4 units of arc: 1 radian at radius 11 is
            // 2.75, rounded up to 3.
            const int steps = std::max(1, static_cast<int>(std::ceil((to - from) * radius / 4)));
            for (int s = 0; s <= steps; ++s) pts.push_back(ringPoint(from + (to - from) * s / steps));
            add(ringId(k), "Ring" + node.name + std::to_string(k), pts, anyRoad, "roundabout");
            link(ringId(k), ringId(k + 1));
        }
        for (std::size_t k = 0; k < n; ++k) {
            const Arm& arm = *keys[k].arm;
            const std::string side = arm.side;
            if (keys[k].entry) {
                // Every lane of the arm gives way and joins the ring at the same point.
                for (int lane = 0; lane < lanesOf(arm); ++lane) {
                    const std::string suffix = side + (lane == 0 ? "" : std::to_string(lane));
                    const std::string id = "enter" + node.name + suffix;
                    const Station a = arrival(plan_, node, arm, 0, lane);
                    add(id, "Enter" + node.name + suffix, {a.at, ringPoint(keys[k].angle)},
                        plan_.roads[arm.road], "roundabout");
                    link(arriving(arm, lane), id);
                    link(id, ringId(k));
                }
            } else {
                const std::string id = "leave" + node.name + side;
                const Station b = departure(plan_, node, arm, 0);
                add(id, "Leave" + node.name + side, {ringPoint(keys[k].angle), b.at}, plan_.roads[arm.road],
                    "road");
                // An exit leaves from the end of the piece before its key, while an entry joins
                // the piece that starts there. Adding n first keeps the unsigned index from going
                // below zero at k = 0.
                link(ringId(k + n - 1), id);
                link(id, leaving(arm, 0));
            }
        }
    }

    struct Movement {
        std::string loop, from, to;  // the sides it arrives from and leaves by
    };
    // `in` and `out` are road indices. They are stored as sides of the node, which is what the
    // merge check compares and prints.
    void noteMovement(const Loop& loop, const std::string& nodeName, int in, int out) {
        const Node& node = *plan_.node(nodeName);
        std::string from, to;
        for (const Arm& arm : node.arms) {
            if (arm.road == in) from = arm.side;
            if (arm.road == out) to = arm.side;
        }
        movements_[nodeName].push_back({loop.name, from, to});
    }
    // AI cars stop for each other, so two loops that merge into one lane where no lights
    // take turns could each wait for the other for good: refused. At the roundabout the
    // ring takes them in turn.
    void checkMerges() const {
        // Two movements clash when they leave by the same side but arrive from different ones.
        // Comparing with < reports such a pair once and leaves out loops that arrive from the same
        // side, since those already follow each other.
        for (const auto& [nodeName, moves] : movements_) {
            const std::string& control = plan_.node(nodeName)->control;
            if (control == "lights" || control == "roundabout" || control == "join" || control == "end")
                continue;
            for (const Movement& a : moves)
                for (const Movement& b : moves)
                    if (a.to == b.to && a.from < b.from)
                        throw std::runtime_error("loops \"" + a.loop + "\" and \"" + b.loop + "\" merge at " +
                                                 nodeName + " without lights: from " + a.from + " and from " +
                                                 b.from + " into " + a.to);
        }
    }

    // Follows `next` from lane `from` to the nearest lane whose id starts with `to` (any
    // lane of that road and direction), through the connecting pieces of one node only.
    std::vector<std::string> route(const std::string& from, const std::string& to) const {
        // A breadth-first search in which cameFrom is both the record of visited ids and the way
        // back. The result holds both end lanes, such as a road lane, one turn and the next road
        // lane; it is empty when no link leads there.
        std::map<std::string, std::string> cameFrom;
        std::vector<std::string> frontier{from};
        cameFrom[from] = "";
        std::string reached;
        for (std::size_t i = 0; i < frontier.size() && reached.empty(); ++i) {
            const auto it = next_.find(frontier[i]);
            if (it == next_.end()) continue;
            for (const std::string& n : it->second) {
                if (cameFrom.count(n)) continue;
                cameFrom[n] = frontier[i];
                // Tests whether the id starts with `to`.
                if (n.rfind(to, 0) == 0) {
                    reached = n;
                    break;
                }
                // Lanes of other roads are not searched further, which keeps the route within one
                // node.
                if (n.rfind("lane", 0) != 0) frontier.push_back(n);
            }
        }
        if (reached.empty()) return {};
        std::vector<std::string> out;
        // The empty string stored for `from` ends the walk back.
        for (std::string at = reached; !at.empty(); at = cameFrom.at(at)) out.push_back(at);
        std::reverse(out.begin(), out.end());
        return out;
    }

    Json loopPath(const Loop& loop, Json& loops) {
        std::vector<std::string> legs;  // the road lane of each leg
        std::vector<int> legRoads;
        const std::size_t n = loop.through.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& a = loop.through[i];
            const std::string& b = loop.through[(i + 1) % n];
            std::string lane;  // the road's lanes that way, without the lane's number
            int leg = -1;
            for (std::size_t r = 0; r < plan_.roads.size(); ++r) {
                const Road& road = plan_.roads[r];
                // A road fits in either direction, but a one-way road only from its `from` to its
                // `to`.
                if (road.from == a && road.to == b) {
                    lane = "lane" + road.name + "F";
                    leg = static_cast<int>(r);
                } else if (road.to == a && road.from == b && !road.profile.oneWay) {
                    lane = "lane" + road.name + "B";
                    leg = static_cast<int>(r);
                }
            }
            if (lane.empty())
                throw std::runtime_error("loop \"" + loop.name + "\": no road runs from " + a + " to " + b +
                                         " (or it is one-way the other way)");
            legs.push_back(lane);
            legRoads.push_back(leg);
        }
        // Leg i arrives at the node where leg i + 1 begins; the remainder closes the loop, so the
        // last leg turns into the first.
        for (std::size_t i = 0; i < n; ++i)
            noteMovement(loop, loop.through[(i + 1) % n], legRoads[i], legRoads[(i + 1) % n]);
        std::vector<P3> points;
        // The loop sets out in lane 0 of its first road. After that `current` is whichever lane
        // the turn leads into, which need not be lane 0.
        std::string current = legs[0] + "0";
        for (std::size_t i = 0; i < n; ++i) {
            const std::vector<std::string> lanes = route(current, legs[(i + 1) % n]);
            if (lanes.empty())
                throw std::runtime_error("loop \"" + loop.name + "\": at " + loop.through[(i + 1) % n] +
                                         " no turn leads on to the next road");
            // The last lane of the route is left out here because it is the first one of the next
            // round; taking it now would add its points twice.
            for (std::size_t k = 0; k + 1 < lanes.size(); ++k) {
                const std::vector<P3>& pts = points_.at(lanes[k]);
                for (std::size_t p = 0; p < pts.size(); ++p) {
                    if (k > 0 && (p == 0 || p + 1 == pts.size())) continue;  // the ends are the lanes' own
                    // Points less than 1.5 apart on the ground are merged, which also keeps the
                    // heading from one point to the next well defined.
                    if (!points.empty() && planarLength(pts[p] - points.back()) < 1.5) continue;
                    points.push_back(pts[p]);
                }
            }
            current = lanes.back();
        }
        std::string id = loop.name;
        id[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(id[0])));
        Json o{{"id", id}, {"name", loop.name}};
        o["components"] = Json::array({Json{{"type", "PathO"}, {"fields", {{"RayColor", "#00ff00"}}}}});
        o["children"] = Json::array();
        Json slots = Json::array();
        // Slot k belongs to waypoint Wk: the same raised position, the heading towards the
        // following point, and that point's index. The last slot points back to 0.
        for (std::size_t k = 0; k < points.size(); ++k) {
            const P3 at = points[k] + P3{0, kCarHeight, 0};
            o["children"].push_back(sceneObject("W" + std::to_string(k), at));
            const P3 ahead = points[(k + 1) % points.size()];
            slots.push_back(Json{{"at", pointJson(at)},
                                 {"heading", rounded(headingOf(ahead - points[k]))},
                                 {"next", static_cast<int>((k + 1) % points.size())}});
        }
        loops[loop.name] = Json{{"count", static_cast<int>(points.size())}, {"slots", slots}};
        return o;
    }

    Json walkPath(std::size_t i) {
        const Crossing& c = plan_.crossings[i];
        const Road& road = plan_.roads[c.road];
        const Station mid = road.at(c.at);
        // Just beyond the middle of the pavement, measured from the road's centre: a half width of
        // 4 and a pavement of 3 give 4 + 1.5 + 0.5 = 6. The walk runs from that far on the left to
        // as far on the right.
        const double out = road.profile.halfWidth() + road.profile.pavement / 2 + 0.5;
        Json o{{"id", "walk" + std::to_string(i)}, {"name", "Walk" + std::to_string(i)}};
        o["children"] = Json::array({sceneObject("P0", mid.at - rightOf(mid.heading) * out + P3{0, 0.9, 0}),
                                     sceneObject("P1", mid.at + rightOf(mid.heading) * out + P3{0, 0.9, 0})});
        return o;
    }

    // Round the block on the pavement's middle, cutting each corner square of the nodes,
    // and round the back of any lay-by that takes the pavement's place on the way.
    Json strollPath(std::size_t i) {
        const Stroll& stroll = plan_.strolls[i];
        // The average of the nodes' positions, used only to tell which side of each street is the
        // inside of the block.
        P3 centre;
        for (const std::string& n : stroll.around)
            centre = centre + plan_.node(n)->at * (1.0 / stroll.around.size());
        std::vector<P3> corners;
        for (const std::string& n : stroll.around) {
            const Node& node = *plan_.node(n);
            double pavement = 0;
            for (const Arm& a : node.arms)
                pavement = std::max(pavement, plan_.roads[a.road].profile.pavement);
            const double in = node.pad + pavement / 2;
            // Moves the corner towards the centre along x and z separately. A node at (0, 0) with
            // pad 8 and pavement 3, and the centre at (50, 50), gives (9.5, 9.5).
            corners.push_back(node.at +
                              P3{centre.x > node.at.x ? in : -in, 0, centre.z > node.at.z ? in : -in});
        }
        std::vector<P3> points;
        // One edge at a time, the last leading back to the first corner. Only the edge's starting
        // corner is added, as its end starts the next edge.
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const P3 a = corners[k], b = corners[(k + 1) % corners.size()];
            points.push_back(a);
            for (const P3& p : layByDetour(a, b, centre)) points.push_back(p);
        }
        Json o{{"id", "stroll" + std::to_string(i)}, {"name", stroll.name}};
        o["children"] = Json::array();
        for (std::size_t k = 0; k < points.size(); ++k)
            o["children"].push_back(sceneObject("P" + std::to_string(k), points[k] + P3{0, 0.9, 0}));
        return o;
    }

    std::vector<P3> layByDetour(P3 a, P3 b, P3 centre) const {
        const double length = planarLength(b - a);
        // The two corners must not coincide, since this divides by their distance.
        const P3 along = (b - a) * (1 / length);
        P3 inward{-along.z, 0, along.x};
        // Of the two directions square to the edge, take the one that points to the block's
        // centre, away from the road.
        if ((centre.x - a.x) * inward.x + (centre.z - a.z) * inward.z < 0) inward = inward * -1;
        std::vector<std::pair<double, double>> spans;  // along the edge, from a
        for (const LayBy& bay : plan_.layBys) {
            const Road& road = plan_.roads[bay.road];
            Station st = road.lanePoint(bay.forward, 0, bay.at);
            const P3 c = st.at + rightOf(st.heading) * (road.profile.laneWidth() / 2 + 1.5);
            // The lay-by's middle in the edge's own terms: t is how far along it lies, `off` how
            // far to the side. Only one within 1 unit of the edge and between its corners is in
            // the way.
            const double t = (c.x - a.x) * along.x + (c.z - a.z) * along.z;
            const double off = std::abs((c.x - a.x) * inward.x + (c.z - a.z) * inward.z);
            if (off < 1.0 && t > 0 && t < length)
                spans.push_back({t - bay.length / 2 - 1, t + bay.length / 2 + 1});
        }
        // The plan may list lay-bys in any order, but the walker has to meet them from a to b.
        std::sort(spans.begin(), spans.end());
        std::vector<P3> out;
        // Four points per lay-by: off the edge, 3 back, along behind the bay, and onto the edge
        // again. A bay of length 12 at t = 30 is passed from 23 to 37.
        for (const auto& [t0, t1] : spans) {
            const P3 back = inward * 3;  // the pavement behind the bay
            out.push_back(a + along * t0);
            out.push_back(a + along * t0 + back);
            out.push_back(a + along * t1 + back);
            out.push_back(a + along * t1);
        }
        return out;
    }

    const RoadPlan& plan_;
    // A list, not a map, so the lanes are written in the order they were laid: roads first, then
    // the pieces of each node.
    std::vector<std::pair<std::string, Json>> order_;
    std::map<std::string, std::vector<std::string>> next_;
    // Waypoints by lane id, kept as numbers so that loopPath need not read them back from the
    // JSON.
    std::map<std::string, std::vector<P3>> points_;
    std::map<std::string, std::vector<Movement>> movements_;
};

}  // namespace

// The builder lives for this one call, so nothing carries over between plans; its exceptions pass
// to the caller.
void layLanesAndPaths(const RoadPlan& plan, Json& lanes, Json& paths, Json& places) {
    LaneBuilder(plan).build(lanes, paths, places);
}

}  // namespace kerbside::builder

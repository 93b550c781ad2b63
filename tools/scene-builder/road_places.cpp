/*
 * Turns a laid road plan into the JSON of named points and headings that lessons look up. A place
 * near a junction is first a distance from the node, which arrival() or departure() turns into a
 * distance along the road, and the road's lane geometry then gives the point and heading.
 * townPlaces() builds the tree from nodes, roads, crossings, lay-bys, works and bumps, and adds
 * the car park from carParkLayout() when the plan has one. The plan is only read, so it must be
 * fully laid first.
 */
#include "road_places.h"

#include <algorithm>
#include <cmath>

namespace kerbside::builder {

// Keeps three decimals: 12.34567 becomes 12.346. A tiny negative such as -0.0004 rounds to
// negative zero, which compares equal to 0 and so leaves as plain 0.
double rounded(double v) {
    const double r = std::round(v * 1000) / 1000;
    return r == 0 ? 0 : r;  // never "-0"
}

Json pointJson(P3 p) {
    return Json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
}

namespace {

Json pose(const Station& st) {
    return Json{{"at", pointJson(st.at)}, {"heading", rounded(st.heading)}};
}

// Distances along a road don't start at 0 on the paved part: paving runs from startAt to endAt.
double lengthOfPaved(const Road& r) {
    return r.endAt - r.startAt;
}

}  // namespace

bool canArrive(const RoadPlan& plan, const Arm& arm) {
    // A one-way road runs from `from` to `to`: one arrives along it only at its `to`.
    return !plan.roads[arm.road].profile.oneWay || !arm.roadStartsHere;
}

// The mirror of canArrive(): a one-way road can be entered only at the node where it starts.
bool canLeave(const RoadPlan& plan, const Arm& arm) {
    return !plan.roads[arm.road].profile.oneWay || arm.roadStartsHere;
}

Station arrival(const RoadPlan& plan, const Node& node, const Arm& arm, double back, int lane) {
    (void)node;
    const Road& road = plan.roads[arm.road];
    const bool forward = !arm.roadStartsHere;  // driving towards this node
    // Distances count from the road's start whichever way one drives. With paving from 5 to 95 and
    // back = 1, a driver arriving at the end is at 94, one arriving at the start at 6.
    const double d = forward ? road.endAt - back : road.startAt + back;
    // The clamp keeps a long setback on a short road: 60 back on 40 of paving gives the far paved
    // end.
    return road.lanePoint(forward, lane, std::clamp(d, road.startAt, road.endAt));
}

Station departure(const RoadPlan& plan, const Node& node, const Arm& arm, double into, int lane) {
    (void)node;
    const Road& road = plan.roads[arm.road];
    // Opposite to arrival(): leaving from the road's start means driving forward, so the point
    // falls in the lane leading away from the node.
    const bool forward = arm.roadStartsHere;
    const double d = forward ? road.startAt + into : road.endAt - into;
    return road.lanePoint(forward, lane, std::clamp(d, road.startAt, road.endAt));
}

// Without a car park the layout comes back with no bays. With one, the gate must name a node of
// the plan that has an arm, as its first arm sets the direction of the whole lot.
CarParkLayout carParkLayout(const RoadPlan& plan) {
    CarParkLayout out;
    if (!plan.carPark) return out;
    const CarPark& c = *plan.carPark;
    const Node& gate = *plan.node(c.gate);
    const Arm& arm = gate.arms.front();
    out.heading = std::fmod(arm.heading + 180, 360);  // away from the road
    const P3 f = forwardOf(out.heading), r = rightOf(out.heading);
    out.centre = gate.at + f * (c.width / 2);
    // The lot runs `width` on from the gate and `depth` across. Straight bays stand side
    // by side along its right-hand edge, nose to the edge; the angle bay is on the left,
    // at 45 degrees to the aisle.
    const double first = -c.width / 2 + c.bayWidth * 1.5;
    for (int i = 0; i < c.bays; ++i) {
        Station st;
        // The first bay's centre is one and a half bay widths in from the gate edge, leaving one
        // bay width clear. Across the lot, a depth of 20 and bay length of 5 put the centre 7 to
        // the right, so the nose stops 0.5 short of the edge.
        st.at = out.centre + f * (first + i * c.bayWidth) + r * (c.depth / 2 - c.bayLength / 2 - 0.5);
        st.heading = std::fmod(out.heading + 90, 360);
        out.bays.push_back(st);
    }
    out.angle.at = out.centre + f * (c.width / 6) + r * (-(c.depth / 2) + c.bayLength / 2 + 1.5);
    // Adding 360 before taking off 45 keeps the heading from going negative, since fmod keeps the
    // sign: 0 gives 315.
    out.angle.heading = std::fmod(out.heading + 360 - 45, 360);
    return out;
}

Json townPlaces(const RoadPlan& plan) {
    Json town = Json::object();
    // Nodes sit at the same level as "roads", "crossings" and the other fixed keys set further
    // down, so a node must not share a name with one of them.
    for (const Node& node : plan.nodes) {
        Json n{{"at", pointJson(node.at)}, {"control", node.control}};
        for (const Arm& arm : node.arms) {
            const Road& road = plan.roads[arm.road];
            Json a{
                {"road", road.name}, {"canArrive", canArrive(plan, arm)}, {"noEntry", !canLeave(plan, arm)}};
            // The arrival keys exist only where a driver can arrive, and the exit keys below only
            // where one can leave.
            if (canArrive(plan, arm)) {
                const Station stop = arrival(plan, node, arm, kStopLineBack);
                a["heading"] = rounded(stop.heading);
                a["stop"] = pointJson(stop.at);
                a["wait"] = pointJson(arrival(plan, node, arm, kWaitBack).at);
                a["before"] = pointJson(arrival(plan, node, arm, 30).at);
                a["far"] = pointJson(arrival(plan, node, arm, 60).at);
                const double toKerb = road.profile.halfWidth() + road.profile.pavement / 2;
                const Station centre = arrival(plan, node, arm, kStopLineBack, 0);
                // Steps from the lane's centre back to the road's centre line, so that toKerb can
                // be measured from there. With a lane offset of 2, half width 4 and pavement 2,
                // the point ends 5 right of the centre line, mid-pavement.
                const P3 onLine = centre.at - rightOf(centre.heading) * road.profile.laneOffset(0);
                a["kerb"] = pointJson(onLine + rightOf(centre.heading) * toKerb);
            }
            if (canLeave(plan, arm)) {
                const Station exit = departure(plan, node, arm, 10);
                a["exit"] = pointJson(exit.at);
                a["exitHeading"] = rounded(exit.heading);
            }
            n[arm.side] = a;
        }
        town[node.name] = n;
    }

    Json roads = Json::object();
    for (const Road& road : plan.roads) {
        Json r{{"from", road.from},
               {"to", road.to},
               {"length", rounded(lengthOfPaved(road))},
               {"limit", road.limit},
               {"oneWay", road.profile.oneWay},
               {"school", road.school}};
        for (const bool forward : {true, false}) {
            if (!forward && road.profile.oneWay) continue;
            Json p = Json::array(), h = Json::array(), left = Json::array();
            // The small tolerance keeps the last point when a length of 30 comes out a hair short.
            // A length of 35 gives points at 0, 10, 20 and 30, and none at the very end.
            for (double d = 0; d <= lengthOfPaved(road) + 1e-6; d += 10) {
                // Each direction counts from its own start, so equal indexes in "fwd" and "back"
                // are generally different spots on the road.
                const double at = forward ? road.startAt + d : road.endAt - d;
                const Station st = road.lanePoint(forward, 0, at);
                p.push_back(pointJson(st.at));
                h.push_back(rounded(st.heading));
                // Shares its indexes with "p", and "h" serves both lanes.
                if (road.profile.lanes > 1) left.push_back(pointJson(road.lanePoint(forward, 1, at).at));
            }
            Json lane{{"p", p}, {"h", h}};
            if (!left.empty()) lane["left"] = left;
            r[forward ? "fwd" : "back"] = lane;
        }
        roads[road.name] = r;
    }
    town["roads"] = roads;

    Json crossings = Json::object();
    for (const Crossing& c : plan.crossings) {
        const Road& road = plan.roads[c.road];
        const Station mid = road.at(c.at);
        Json x{{"at", pointJson(mid.at)}, {"heading", rounded(mid.heading)}};
        for (const bool forward : {true, false}) {
            if (!forward && road.profile.oneWay) continue;
            // Four short of the crossing's middle for each direction: a crossing at 50 has stops
            // at 46 and 54.
            const Station stop = road.lanePoint(forward, 0, c.at + (forward ? -4 : 4));
            x[forward ? "fwd" : "back"] =
                Json{{"stop", pointJson(stop.at)}, {"heading", rounded(stop.heading)}};
        }
        crossings[c.name] = x;
    }
    town["crossings"] = crossings;

    Json layBys = Json::object();
    for (const LayBy& b : plan.layBys) {
        const Road& road = plan.roads[b.road];
        Station st = road.lanePoint(b.forward, 0, b.at);
        // Half a lane reaches the lane's edge and 1.5 is half the lay-by's width of 3, so the
        // lay-by starts where the lane ends.
        st.at = st.at + rightOf(st.heading) * (road.profile.laneWidth() / 2 + 1.5);
        layBys[b.name] = Json{
            {"at", pointJson(st.at)}, {"heading", rounded(st.heading)}, {"size", Json::array({3, b.length})}};
    }
    town["layBys"] = layBys;

    Json works = Json::object();
    for (const Works& w : plan.works) {
        const Road& road = plan.roads[w.road];
        const Station mid = road.lanePoint(w.forward, 0, (w.from + w.to) / 2);
        // 25 before the end that a driver meets first: works from 40 to 60 are approached from 15
        // going forward, from 85 going back.
        const Station approach = road.lanePoint(w.forward, 0, w.forward ? w.from - 25 : w.to + 25);
        works[w.name] = Json{{"at", pointJson(mid.at)},
                             {"heading", rounded(mid.heading)},
                             {"kind", w.kind},
                             {"approach", pose(approach)}};
    }
    town["works"] = works;

    Json bumps = Json::array();
    // Bumps are taken from the road's own line rather than a lane, and are known only by their
    // order in the plan.
    for (const Bump& b : plan.bumps) bumps.push_back(pose(plan.roads[b.road].at(b.at)));
    town["bumps"] = bumps;

    if (plan.carPark) {
        const CarParkLayout layout = carParkLayout(plan);
        const Node& gate = *plan.node(plan.carPark->gate);
        Json bays = Json::array();
        for (const Station& b : layout.bays) bays.push_back(pose(b));
        Json corners = Json::array();
        const P3 f = forwardOf(layout.angle.heading), r = rightOf(layout.angle.heading);
        const double hw = plan.carPark->bayWidth / 2, hl = plan.carPark->bayLength / 2;
        // Corners go front left, front right, rear right, rear left as seen from the bay's
        // heading; carCorners below keeps the same order, so the two lists match by index.
        for (const P3 c : {f * hl + r * -hw, f * hl + r * hw, f * -hl + r * hw, f * -hl + r * -hw})
            corners.push_back(pointJson(layout.angle.at + c));
        // Where the corners of a car parked square in the middle of the bay stand: the
        // angle-parking zones "1" to "4" go here, so a car parked in the bay reaches them.
        Json carCorners = Json::array();
        for (const P3 c : {f * 2.1 + r * -0.9, f * 2.1 + r * 0.9, f * -2.1 + r * 0.9, f * -2.1 + r * -0.9})
            carCorners.push_back(pointJson(layout.angle.at + c));
        Json angle = pose(layout.angle);
        angle["corners"] = corners;
        angle["carCorners"] = carCorners;
        town["carPark"] =
            Json{{"at", pointJson(layout.centre)},
                 {"gate", Json{{"at", pointJson(gate.at)}, {"heading", rounded(layout.heading)}}},
                 {"bays", bays},
                 {"angle", angle}};
    }
    return town;
}

}  // namespace kerbside::builder

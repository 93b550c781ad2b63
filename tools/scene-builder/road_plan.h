#pragma once
// The town's road plan (content/town/network.json) read into geometry: nodes (junctions,
// the roundabout, joins and dead ends), roads between them as centre lines with their
// bends and heights, each road's lanes, and what stands on the roads (crossings, bumps,
// works, lay-bys, the car park, the AI loops, the boundary). Everything the builder lays
// for the town (road_objects.h, road_lanes.h, road_places.h) is worked out from this one
// model, so the asphalt, the lanes and the places the lessons name always agree.
//
// World axes are the game's: x east, z north, y up. A heading is degrees about y from +z
// towards +x (0 north, 90 east), as a car's rotation [0, heading, 0] turns it. Traffic
// keeps right. An arm of a node is named by the side a driver arrives from ("N", "E",
// "S", "W"), the compass direction from the node to where the arm's road leaves it.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "expression.h"

namespace kerbside::builder {

struct P3 {
    double x = 0, y = 0, z = 0;
};
P3 operator+(P3 a, P3 b);
P3 operator-(P3 a, P3 b);
P3 operator*(P3 a, double s);
double planarLength(P3 v);
// The heading of a direction, degrees in [0, 360).
double headingOf(P3 direction);
// Unit vector to the driver's right for a heading.
P3 rightOf(double heading);
P3 forwardOf(double heading);

struct Profile {
    std::string name;
    double width = 12;    // the whole carriageway (a dual road: each of the two)
    int lanes = 1;        // per direction (a one-way road: in all)
    double pavement = 3;  // each side
    double median = 0;    // dual carriageways only: between the two carriageways
    bool oneWay = false;
    std::string centre = "dashed";
    bool dual() const { return median > 0; }
    // From the road's centre line to its outer kerb.
    double halfWidth() const { return dual() ? median / 2 + width : width / 2; }
    double laneWidth() const { return oneWay || dual() ? width / lanes : width / 2 / lanes; }
    // Offset to the right of the direction of travel of lane i (0 the rightmost).
    double laneOffset(int i) const;
};

// A point on a centre line: position, distance along it and heading there.
struct Station {
    P3 at;
    double s = 0;
    double heading = 0;
    double pitch = 0;  // degrees, positive uphill, in the direction of travel
};

struct Road {
    std::string name;
    std::string from, to;
    Profile profile;
    int limit = 0;
    bool school = false;
    std::vector<P3> line;           // the centre line from node centre to node centre, bends sampled
    std::vector<bool> bendAt;       // line[i] is inside a bend
    std::vector<double> s;          // distance along the line at each point
    double startAt = 0, endAt = 0;  // where the paved road begins and ends (past the nodes' pads)
    double length() const { return s.empty() ? 0 : s.back(); }
    Station at(double distance) const;
    // A point of lane `lane` driving `forward` (from -> to) or back, at `distance` along the road.
    Station lanePoint(bool forward, int lane, double distance) const;
};

struct Arm {
    std::string side;  // "N", "E", "S", "W"
    int road = 0;
    bool roadStartsHere = true;  // the road's `from` is this node
    double heading = 0;          // leaving the node along the road
    bool priority = false;       // drivers arriving here need not stop or yield
};

struct Node {
    std::string name;
    P3 at;
    std::string control;  // lights, stop, yield, priority, roundabout, join, end
    double island = 0, ring = 0;
    double pad = 0;         // half the side of the junction's square (roundabout: its outer radius)
    std::vector<Arm> arms;  // in the order N, E, S, W
    const Arm* arm(const std::string& side) const;
};

struct Crossing {
    std::string name;
    int road = 0;
    double at = 0;
};
struct Bump {
    int road = 0;
    double at = 0;
};
struct Works {
    std::string name;
    int road = 0;
    double from = 0, to = 0;
    bool forward = true;
    std::string kind;  // construction, closed
};
struct LayBy {
    std::string name;
    int road = 0;
    double at = 0, length = 14;
    bool forward = true;
};
struct CarPark {
    std::string name, gate;
    double width = 40, depth = 56;  // on from the gate, and across
    int bays = 6;
    double bayWidth = 3, bayLength = 5.5;
};
struct Loop {
    std::string name;
    std::vector<std::string> through;
};
// A walk round a block on its pavements, turning at the corners of the nodes `around`.
struct Stroll {
    std::string name;
    std::vector<std::string> around;
};

struct RoadPlan {
    std::string file;
    std::vector<Node> nodes;
    std::vector<Road> roads;
    std::vector<Crossing> crossings;
    std::vector<Bump> bumps;
    std::vector<Works> works;
    std::vector<LayBy> layBys;
    std::optional<CarPark> carPark;
    std::vector<Loop> loops;
    std::vector<Stroll> strolls;
    double minX = -100, minZ = -100, maxX = 100, maxZ = 100, wallHeight = 2.4;

    const Node* node(const std::string& name) const;
    int roadIndex(const std::string& name) const;  // -1 when there is none
};

// Reads the plan and works out its geometry; nullopt with `error` naming the file and the
// node, road or entry at fault.
std::optional<RoadPlan> readRoadPlan(const Json& plan, const std::string& file, std::string& error);

}  // namespace kerbside::builder

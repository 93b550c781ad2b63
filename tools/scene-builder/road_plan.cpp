/*
 * Turns the JSON road plan into a RoadPlan with its geometry worked out, and answers questions
 * about points on it. readRoadPlan runs the stages in a fixed order: profiles, nodes, roads with
 * their centre lines, then connect, which sizes the junction pads and trims the roads, and last
 * the entries that refer to those nodes and roads. A stage that finds a mistake calls fail, which
 * throws a Fault, and readRoadPlan turns it into an error text and an empty result. Road::at and
 * Road::lanePoint later read the arrays laid by layCentreLine to give position, heading and pitch
 * at a distance.
 */
#include "road_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "json_member.h"

namespace kerbside::builder {

P3 operator+(P3 a, P3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 operator*(P3 a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
// Leaves y out, so distances along roads are measured on the flat and a slope does not lengthen a
// road.
double planarLength(P3 v) {
    return std::hypot(v.x, v.z);
}

namespace {
// Degrees in one radian: multiply by it to get degrees, divide by it to get radians.
constexpr double kDegrees = 180 / std::numbers::pi;
}

// x goes first into atan2 so that the angle counts from +z towards +x. West, (-1, 0, 0), comes out
// as -90 and is lifted to 270.
double headingOf(P3 d) {
    double h = std::atan2(d.x, d.z) * kDegrees;
    if (h < 0) h += 360;
    // A tiny negative angle plus 360 can round to exactly 360; folding that to 0 keeps the result
    // below 360, which sideOf relies on.
    return h >= 360 ? h - 360 : h;
}
P3 forwardOf(double heading) {
    const double r = heading / kDegrees;
    return {std::sin(r), 0, std::cos(r)};
}
// The forward vector turned a quarter clockwise as seen from above: heading 0 gives +x (east),
// heading 90 gives -z (south).
P3 rightOf(double heading) {
    const double r = heading / kDegrees;
    return {std::cos(r), 0, -std::sin(r)};
}

// Measures from the outer kerb inwards to the middle of the lane. Width 12 with 2 lanes each way
// gives lanes 3 wide, at 4.5 and 1.5. A one-way road of the same width has lanes 6 wide, at 3 and
// -3, the minus meaning left of the centre line.
double Profile::laneOffset(int i) const {
    const double w = laneWidth();
    if (dual()) return median / 2 + width - (i + 0.5) * w;
    return width / 2 - (i + 0.5) * w;
}

// Finds the segment that holds the distance and interpolates along it. Distances off either end
// are clamped to the end, and a road with fewer than two points gives a default Station.
Station Road::at(double distance) const {
    Station st;
    if (line.size() < 2) return st;
    distance = std::clamp(distance, 0.0, length());
    // Picks the first point strictly beyond the distance as the segment's end. With s = {0, 10,
    // 25}, distance 10 gives index 2, the start of the second segment; distance 25 gives 3, past
    // the end, and the clamp brings it back to 2.
    std::size_t i = std::upper_bound(s.begin(), s.end(), distance) - s.begin();
    i = std::clamp<std::size_t>(i, 1, line.size() - 1);
    const P3 a = line[i - 1], b = line[i];
    const double span = s[i] - s[i - 1];
    const double t = span > 0 ? (distance - s[i - 1]) / span : 0;
    st.at = a + (b - a) * t;
    st.s = distance;
    // Heading and pitch belong to the whole segment, so they change in steps at the points of the
    // line and are not blended between them.
    st.heading = headingOf(b - a);
    st.pitch = std::atan2(b.y - a.y, planarLength(b - a)) * kDegrees;
    return st;
}

// The distance counts from the road's `from` end in both directions of travel, and so does the `s`
// of the result.
Station Road::lanePoint(bool forward, int lane, double distance) const {
    Station st = at(distance);
    if (!forward) {
        // Going back reverses the heading, so 270 becomes 90, and uphill becomes downhill. This
        // has to come before rightOf, which then points to the other side of the centre line and
        // puts the lane on that driver's right.
        st.heading = std::fmod(st.heading + 180, 360);
        st.pitch = -st.pitch;
    }
    st.at = st.at + rightOf(st.heading) * profile.laneOffset(lane);
    return st;
}

// The pointer leads into `arms`, so adding or sorting arms makes it stale.
const Arm* Node::arm(const std::string& side) const {
    for (const Arm& a : arms)
        if (a.side == side) return &a;
    return nullptr;
}

// Gives the first match or null. The pointer leads into `nodes` and holds only while that list
// does not grow.
const Node* RoadPlan::node(const std::string& name) const {
    for (const Node& n : nodes)
        if (n.name == name) return &n;
    return nullptr;
}

// An index, unlike a pointer, still holds after more roads are appended; Arm, Crossing and the
// other entries store it for that reason.
int RoadPlan::roadIndex(const std::string& name) const {
    for (std::size_t i = 0; i < roads.size(); ++i)
        if (roads[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// Carries a message from any depth of the reading code up to readRoadPlan, which catches it and
// puts the file name in front.
struct Fault {
    std::string message;
};
// Being noreturn, it lets callers use a pointer or value straight after the test that would have
// failed on it.
[[noreturn]] void fail(const std::string& message) {
    throw Fault{message};
}

P3 point(const Json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(where + ": a point is [x, y, z]");
    return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
}

// The fallback stands in for a missing key only; a key that is present but null or text is a
// fault.
double number(const Json& object, const char* key, double fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object[key].is_number()) fail(where + ": \"" + key + "\" must be a number");
    return object[key].get<double>();
}

std::string text(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key) || !object[key].is_string()) fail(where + ": \"" + key + "\" must be a name");
    return object[key].get<std::string>();
}

// Each side covers the quarter centred on its compass direction, lower bound included: 45 is E,
// 44.9 is N, 315 is N again. Expects a heading in [0, 360).
std::string sideOf(double heading) {
    if (heading >= 315 || heading < 45) return "N";
    if (heading < 135) return "E";
    if (heading < 225) return "S";
    return "W";
}

// Position in clockwise order from north, used by connect as the sort key for arms; -1 for any
// other text.
int sideIndex(const std::string& side) {
    static const char* kSides[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i)
        if (side == kSides[i]) return i;
    return -1;
}

Profile readProfile(const std::string& name, const Json& p, const std::string& where) {
    if (!p.is_object() || !hasOnly(p, {"about", "width", "lanes", "pavement", "median", "oneWay", "centre"}))
        fail(where + ": a profile has width, lanes, pavement, median, oneWay, centre");
    Profile out;
    out.name = name;
    out.width = number(p, "width", 12, where);
    // The cast drops a fraction before the range test below, so 0.5 lanes becomes 0 and is
    // refused.
    out.lanes = static_cast<int>(number(p, "lanes", 1, where));
    out.pavement = number(p, "pavement", 3, where);
    out.median = number(p, "median", 0, where);
    out.oneWay = member(p, "oneWay", false);
    out.centre = member(p, "centre", "dashed");
    if (out.width < 3 || out.width > 30 || out.lanes < 1 || out.lanes > 4 || out.pavement < 0)
        fail(where + ": width must be 3 to 30, lanes 1 to 4 and pavement not negative");
    if (out.centre != "dashed" && out.centre != "solid" && out.centre != "double" && out.centre != "none")
        fail(where + ": \"centre\" must be dashed, solid, double or none");
    // dual() means a median above 0. Such a road has one carriageway per direction, which
    // contradicts oneWay.
    if (out.dual() && out.oneWay) fail(where + ": a dual carriageway carries both directions");
    return out;
}

// The centre line of a road through its control points; a control point with a radius is
// a bend, rounded by an arc of that radius. Heights follow the control points, spread
// evenly along the distance between them.
void layCentreLine(Road& road, const std::vector<P3>& controls, const std::vector<double>& radii,
                   const std::string& where) {
    // One point of the rounded line before heights are known. `c` remembers where the point
    // belongs on the straight control line, because heights are spread along that line and not
    // along the arc.
    struct Sample {
        P3 at;
        double c;  // distance along the unrounded control line
        bool bend;
    };
    // Running distance to each control point, measured on the flat.
    std::vector<double> cum(controls.size(), 0);
    for (std::size_t i = 1; i < controls.size(); ++i)
        cum[i] = cum[i - 1] + planarLength(controls[i] - controls[i - 1]);
    // Also guards the divisions by leg length further down, which need legs longer than zero.
    for (std::size_t i = 1; i < controls.size(); ++i)
        if (cum[i] - cum[i - 1] < 1) fail(where + ": two of its points are less than 1 apart");

    // First and last control points are taken as they are; only the points between them can be
    // bends.
    std::vector<Sample> samples{{controls.front(), 0, false}};
    for (std::size_t i = 1; i + 1 < controls.size(); ++i) {
        const P3 v = controls[i];
        const double r = radii[i];
        P3 d1 = v - controls[i - 1], d2 = controls[i + 1] - v;
        d1 = d1 * (1 / planarLength(d1));
        d2 = d2 * (1 / planarLength(d2));
        // Positive for a left turn. From north (0, 1) to west (-1, 0) it is 0 * 0 - 1 * -1 = 1.
        const double cross = d1.x * d2.z - d1.z * d2.x;
        // Rounding can push the dot product of two unit vectors slightly past 1 or -1, where acos
        // gives NaN, hence the clamp.
        const double turn = std::acos(std::clamp(d1.x * d2.x + d1.z * d2.z, -1.0, 1.0));
        // Without a radius, or when the road runs almost straight on, the point stays a plain
        // corner. An arc there would have next to no sweep.
        if (r <= 0 || turn < 1e-3) {
            samples.push_back({v, cum[i], false});
            continue;
        }
        // How far before and after the corner the arc touches the two legs. A quarter turn with
        // radius 20 gives 20 * tan(45 degrees) = 20. A near reversal makes this huge, so it fails
        // the fit test below.
        const double t = r * std::tan(turn / 2);
        if (t > cum[i] - cum[i - 1] - 0.5 || t > cum[i + 1] - cum[i] - 0.5)
            fail(where + ": the bend at point " + std::to_string(i) + " (radius " + textOf(r) +
                 ") does not fit between its neighbours");
        // Where the arc leaves the incoming leg. The centre lies one radius from here, square to
        // that leg, which makes the arc start without a kink.
        const P3 a = v - d1 * t;
        // The arc's centre lies to the side the road turns to.
        const P3 left{-d1.z, 0, d1.x};
        const P3 normal = cross > 0 ? left : left * -1;
        const P3 centre = a + normal * r;
        // Pieces cover at most 3 of arc length, with no fewer than two. Radius 20 over a quarter
        // turn is 31.4 long, so 11 pieces and 12 points.
        const int steps = std::max(2, static_cast<int>(std::ceil(r * turn / 3.0)));
        const double a0 = std::atan2(a.z - centre.z, a.x - centre.x);
        // Angles here grow from +x towards +z, anticlockwise from above, so a left turn adds to
        // the angle and a right turn takes away from it.
        const double sweep = cross > 0 ? turn : -turn;
        for (int k = 0; k <= steps; ++k) {
            const double ang = a0 + sweep * k / steps;
            const P3 p{centre.x + r * std::cos(ang), 0, centre.z + r * std::sin(ang)};
            // The arc replaces a stretch of 2 * t on the control line, so `c` runs evenly from t
            // before the corner to t after it. The two touching points also end the straight legs
            // and are not marked as bend.
            samples.push_back({p, cum[i] - t + 2 * t * k / steps, k > 0 && k < steps});
        }
    }
    samples.push_back({controls.back(), cum.back(), false});

    // line, bendAt and s are filled together and must keep the same length, since an index into
    // one is used in the others.
    road.line.clear();
    road.bendAt.clear();
    road.s.clear();
    for (const Sample& sm : samples) {
        // Finds the control leg that holds this sample, in the same way as Road::at, so that its
        // height can be blended between the leg's two ends.
        std::size_t j = std::upper_bound(cum.begin(), cum.end(), sm.c) - cum.begin();
        j = std::clamp<std::size_t>(j, 1, cum.size() - 1);
        const double span = cum[j] - cum[j - 1];
        const double t = span > 0 ? std::clamp((sm.c - cum[j - 1]) / span, 0.0, 1.0) : 0;
        P3 p = sm.at;
        p.y = controls[j - 1].y + (controls[j].y - controls[j - 1].y) * t;
        // Drops a point that falls on the one before it. A segment of zero length would have no
        // direction for headingOf.
        if (!road.line.empty() && planarLength(p - road.line.back()) < 1e-6) continue;
        // Distance is summed over the laid points, not taken from `c`: a rounded corner is shorter
        // than the control line round it.
        road.s.push_back(road.line.empty() ? 0 : road.s.back() + planarLength(p - road.line.back()));
        road.line.push_back(p);
        road.bendAt.push_back(sm.bend);
    }
}

// Names are the keys of a JSON object. The "priority" key is let through here but read in connect,
// because the arms it names do not exist yet.
void readNodes(RoadPlan& plan, const Json& nodes) {
    if (!nodes.is_object() || nodes.empty()) fail("\"nodes\" must be an object of named nodes");
    static const char* kControls[] = {"lights", "stop", "yield", "priority", "roundabout", "join", "end"};
    for (const auto& item : nodes.items()) {
        const std::string where = "node \"" + item.key() + "\"";
        const Json& n = item.value();
        if (!n.is_object() || !hasOnly(n, {"about", "at", "control", "priority", "island", "ring"}))
            fail(where + ": a node has at, control, priority, island, ring");
        Node node;
        node.name = item.key();
        // A missing "at" is passed on as null, so point reports it like any malformed value.
        node.at = point(n.contains("at") ? n["at"] : Json(), where + ": \"at\"");
        node.control = member(n, "control", "");
        if (std::none_of(std::begin(kControls), std::end(kControls),
                         [&](const char* c) { return node.control == c; }))
            fail(where + ": \"control\" must be lights, stop, yield, priority, roundabout, join or end");
        node.island = number(n, "island", 0, where);
        node.ring = number(n, "ring", 0, where);
        if (node.control == "roundabout" && (node.island < 3 || node.ring < 5))
            fail(where + ": a roundabout needs an island of 3 or more and a ring of 5 or more");
        plan.nodes.push_back(node);
    }
}

// Needs the nodes to be complete: roads find their ends by name, and the pointers to them stay
// good because nothing is added to plan.nodes here.
void readRoads(RoadPlan& plan, const Json& roads, const std::map<std::string, Profile>& profiles) {
    if (!roads.is_array() || roads.empty()) fail("\"roads\" must be a list of roads");
    for (std::size_t i = 0; i < roads.size(); ++i) {
        const Json& r = roads[i];
        std::string where = "road " + std::to_string(i);
        if (!r.is_object() ||
            !hasOnly(r, {"about", "name", "from", "to", "profile", "limit", "via", "school"}))
            fail(where + ": a road has name, from, to, profile, limit, via, school");
        Road road;
        road.name = text(r, "name", where);
        where = "road \"" + road.name + "\"";
        if (plan.roadIndex(road.name) >= 0) fail(where + ": the name is used twice");
        road.from = text(r, "from", where);
        road.to = text(r, "to", where);
        const Node* from = plan.node(road.from);
        const Node* to = plan.node(road.to);
        if (!from) fail(where + ": \"from\" names no node: \"" + road.from + "\"");
        if (!to) fail(where + ": \"to\" names no node: \"" + road.to + "\"");
        if (from == to) fail(where + ": it starts and ends at the same node");
        const auto profile = profiles.find(member(r, "profile", ""));
        if (profile == profiles.end()) fail(where + ": \"profile\" names no profile of the plan");
        // The road takes its own copy, as the profile map lives only as long as readRoadPlan runs.
        road.profile = profile->second;
        road.limit = static_cast<int>(number(r, "limit", 0, where));
        road.school = member(r, "school", false);
        // controls and radii run in parallel. The two ends are node centres, get radius 0 and are
        // not rounded.
        std::vector<P3> controls{from->at};
        std::vector<double> radii{0};
        for (const Json& v : member(r, "via", Json::array())) {
            // A via point is either a bare [x, y, z], which stays a corner, or an object with "at"
            // and an optional "radius".
            if (v.is_object()) {
                controls.push_back(point(v.contains("at") ? v["at"] : Json(), where + ": via"));
                radii.push_back(number(v, "radius", 0, where));
            } else {
                controls.push_back(point(v, where + ": via"));
                radii.push_back(0);
            }
        }
        controls.push_back(to->at);
        radii.push_back(0);
        layCentreLine(road, controls, radii, where);
        plan.roads.push_back(std::move(road));
    }
}

// Each node learns its arms; then the pads are sized from the roads that meet there and
// every road is trimmed to the pads at its ends.
void connect(RoadPlan& plan, const Json& nodes) {
    // Reads the first and last segments of the roads, so the centre lines must be laid before
    // this.
    for (Node& node : plan.nodes) {
        const std::string where = "node \"" + node.name + "\"";
        for (std::size_t i = 0; i < plan.roads.size(); ++i) {
            const Road& road = plan.roads[i];
            // Both ends of the road are tried. At most one matches, because readRoads refuses a
            // road that returns to its own node.
            for (const bool starts : {true, false}) {
                if ((starts ? road.from : road.to) != node.name) continue;
                Arm arm;
                arm.road = static_cast<int>(i);
                arm.roadStartsHere = starts;
                const std::size_t n = road.line.size();
                // Points away from the node in both cases: along the first segment, or from the
                // last point back to the one before it.
                arm.heading = starts ? headingOf(road.line[1] - road.line[0])
                                     : headingOf(road.line[n - 2] - road.line[n - 1]);
                arm.side = sideOf(arm.heading);
                // A side can hold one arm. Two roads leaving at 50 and 130 degrees both count as E
                // and clash.
                if (const Arm* other = node.arm(arm.side))
                    fail(where + ": roads \"" + plan.roads[other->road].name + "\" and \"" + road.name +
                         "\" both leave it to the " + arm.side);
                node.arms.push_back(arm);
            }
        }
        std::sort(node.arms.begin(), node.arms.end(),
                  [](const Arm& a, const Arm& b) { return sideIndex(a.side) < sideIndex(b.side); });
        const std::size_t count = node.arms.size();
        if (count == 0) fail(where + ": no road reaches it");
        // Refuses both mismatches at once: an "end" with several roads, and another kind of node
        // with just one.
        if ((node.control == "end") != (count == 1))
            fail(where + ": a node with one road must be an end, and an end has exactly one road");
        if (node.control == "join" && count != 2) fail(where + ": a join links exactly two roads");
        if (node.control == "lights" && count != 4) fail(where + ": a signal junction needs four arms");
        // Goes back to the JSON by node name, now that the arms are known and can be marked.
        for (const Json& side : member(nodes.at(node.name), "priority", Json::array())) {
            Arm* arm = nullptr;
            for (Arm& a : node.arms)
                if (side.is_string() && a.side == side.get<std::string>()) arm = &a;
            if (!arm) fail(where + ": \"priority\" names an arm it has not got: " + side.dump());
            arm->priority = true;
        }
        // Joins and ends keep pad 0, so their roads are paved right up to the node centre. Other
        // junctions take half the width of their widest road.
        if (node.control == "roundabout") {
            node.pad = node.island + node.ring;
        } else if (node.control != "join" && node.control != "end") {
            for (const Arm& a : node.arms)
                node.pad = std::max(node.pad, plan.roads[a.road].profile.halfWidth());
        }
    }
    // A separate pass, because a road needs the final pads of both its nodes. Length 100 with pads
    // 6 and 16 is paved from 6 to 84.
    for (Road& road : plan.roads) {
        road.startAt = plan.node(road.from)->pad;
        road.endAt = road.length() - plan.node(road.to)->pad;
        if (road.endAt - road.startAt < 10)
            fail("road \"" + road.name + "\": less than 10 of it is left between its junctions");
    }
}

// The plan gives distances from where the paving starts, while the result counts from the node
// centre as Road::at does. With paving from 6 to 84, an entry of 20 becomes 26, and 79 is refused.
// A missing key means 0.
double along(const RoadPlan& plan, int road, const Json& entry, const std::string& key,
             const std::string& where) {
    const double d = number(entry, key.c_str(), 0, where);
    const Road& r = plan.roads[road];
    if (d < 0 || r.startAt + d > r.endAt)
        fail(where + ": \"" + key + "\" " + textOf(d) + " is off the road (its paved length is " +
             textOf(std::round(r.endAt - r.startAt)) + ")");
    return r.startAt + d;
}

// Fails where roadIndex would give -1, so callers can index plan.roads with the result.
int roadOf(const RoadPlan& plan, const Json& entry, const std::string& where) {
    const int road = plan.roadIndex(member(entry, "road", ""));
    if (road < 0) fail(where + ": \"road\" names no road of the plan");
    return road;
}

// True for travel from `from` to `to`, which is also the default when "dir" is missing.
bool direction(const RoadPlan& plan, int road, const Json& entry, const std::string& where) {
    const std::string dir = member(entry, "dir", "fwd");
    if (dir != "fwd" && dir != "back") fail(where + ": \"dir\" must be fwd or back");
    if (dir == "back" && plan.roads[road].profile.oneWay)
        fail(where + ": road \"" + plan.roads[road].name + "\" is one-way, so nothing runs back along it");
    return dir == "fwd";
}

void readCrossingsAndBumps(RoadPlan& plan, const Json& p) {
    const Json crossings = member(p, "crossings", Json::array());
    for (std::size_t i = 0; i < crossings.size(); ++i) {
        // The name is checked further down, so the label falls back to the position in the list
        // when there is none.
        const std::string where = "crossing " + member(crossings[i], "name", std::to_string(i));
        const int road = roadOf(plan, crossings[i], where);
        plan.crossings.push_back(
            {text(crossings[i], "name", where), road, along(plan, road, crossings[i], "at", where)});
    }
    const Json bumps = member(p, "bumps", Json::array());
    for (std::size_t i = 0; i < bumps.size(); ++i) {
        const std::string where = "bump " + std::to_string(i);
        const int road = roadOf(plan, bumps[i], where);
        plan.bumps.push_back({road, along(plan, road, bumps[i], "at", where)});
    }
}

void readWorksAndLayBys(RoadPlan& plan, const Json& p) {
    const Json works = member(p, "works", Json::array());
    for (std::size_t i = 0; i < works.size(); ++i) {
        const Json& w = works[i];
        const std::string where = "works " + member(w, "name", std::to_string(i));
        Works out;
        out.name = text(w, "name", where);
        out.road = roadOf(plan, w, where);
        // Both distances count from the road's `from` end even when "dir" is back, so "to" must be
        // the larger for either direction.
        out.from = along(plan, out.road, w, "from", where);
        out.to = along(plan, out.road, w, "to", where);
        out.forward = direction(plan, out.road, w, where);
        out.kind = member(w, "kind", "");
        if (out.kind != "construction" && out.kind != "closed")
            fail(where + ": \"kind\" must be construction or closed");
        if (out.to <= out.from) fail(where + ": \"to\" must lie beyond \"from\"");
        plan.works.push_back(out);
    }
    const Json layBys = member(p, "layBys", Json::array());
    for (std::size_t i = 0; i < layBys.size(); ++i) {
        const Json& b = layBys[i];
        const std::string where = "lay-by " + member(b, "name", std::to_string(i));
        LayBy out;
        out.name = text(b, "name", where);
        out.road = roadOf(plan, b, where);
        out.at = along(plan, out.road, b, "at", where);
        out.length = number(b, "length", 14, where);
        out.forward = direction(plan, out.road, b, where);
        plan.layBys.push_back(out);
    }
}

// The car park is optional; without the key plan.carPark stays empty.
void readCarPark(RoadPlan& plan, const Json& p) {
    if (p.contains("carPark")) {
        const Json& c = p.at("carPark");
        const std::string where = "carPark";
        CarPark out;
        out.name = text(c, "name", where);
        out.gate = text(c, "gate", where);
        const Node* gate = plan.node(out.gate);
        if (!gate || gate->control != "end") fail(where + ": \"gate\" must name an end node");
        const Json size = member(c, "size", Json::array({40, 56}));
        if (!size.is_array() || size.size() != 2 || !size[0].is_number() || !size[1].is_number())
            fail(where + ": \"size\" is [width, depth]");
        out.width = size[0].get<double>();
        out.depth = size[1].get<double>();
        out.bays = static_cast<int>(number(c, "bays", 6, where));
        out.bayWidth = number(c, "bayWidth", 3, where);
        out.bayLength = number(c, "bayLength", 5.5, where);
        // Two bay widths must stay free beside the bays. The defaults need (6 + 2) * 3 = 24 of the
        // width of 40.
        if (out.bays < 1 || (out.bays + 2) * out.bayWidth > out.width)
            fail(where + ": " + std::to_string(out.bays) + " bays do not fit along its width");
        plan.carPark = out;
    }
}

// Loops and strolls keep node names, not indexes, and each name is looked up here so that later
// readers can count on finding it.
void readPaths(RoadPlan& plan, const Json& p) {
    for (const Json& l : member(p, "loops", Json::array())) {
        Loop loop;
        loop.name = text(l, "name", "loop");
        for (const Json& n : member(l, "through", Json::array())) {
            if (!n.is_string() || !plan.node(n.get<std::string>()))
                fail("loop \"" + loop.name + "\": \"through\" names no node: " + n.dump());
            loop.through.push_back(n.get<std::string>());
        }
        if (loop.through.size() < 2) fail("loop \"" + loop.name + "\": it must pass two nodes or more");
        plan.loops.push_back(loop);
    }
    for (const Json& w : member(p, "strolls", Json::array())) {
        Stroll stroll;
        stroll.name = text(w, "name", "stroll");
        for (const Json& n : member(w, "around", Json::array())) {
            if (!n.is_string() || !plan.node(n.get<std::string>()))
                fail("stroll \"" + stroll.name + "\": \"around\" names no node: " + n.dump());
            stroll.around.push_back(n.get<std::string>());
        }
        if (stroll.around.size() < 3)
            fail("stroll \"" + stroll.name + "\": it must go round three nodes or more");
        plan.strolls.push_back(stroll);
    }
}

// Without a "boundary" the plan keeps its default extents, and the distance of nodes from the edge
// is not tested.
void readBoundary(RoadPlan& plan, const Json& p) {
    if (p.contains("boundary")) {
        const Json& b = p.at("boundary");
        const Json lo = member(b, "min", Json::array()), hi = member(b, "max", Json::array());
        if (lo.size() != 2 || hi.size() != 2 || !lo[0].is_number() || !hi[0].is_number())
            fail("boundary: \"min\" and \"max\" are [x, z]");
        plan.minX = lo[0].get<double>();
        plan.minZ = lo[1].get<double>();
        plan.maxX = hi[0].get<double>();
        plan.maxZ = hi[1].get<double>();
        plan.wallHeight = number(b, "height", 2.4, "boundary");
        // With a minimum x of -100, a node at -90 is accepted and one at -91 is not.
        for (const Node& n : plan.nodes)
            if (n.at.x < plan.minX + 10 || n.at.x > plan.maxX - 10 || n.at.z < plan.minZ + 10 ||
                n.at.z > plan.maxZ - 10)
                fail("node \"" + n.name + "\": it lies outside the boundary or within 10 of it");
    }
}

}  // namespace

// Writes `error` only on failure, and drops a half-read plan rather than returning it.
std::optional<RoadPlan> readRoadPlan(const Json& p, const std::string& file, std::string& error) {
    try {
        // The format is tested before the list of keys, so another kind of file is refused for its
        // format and not for some odd key.
        if (!p.is_object() || member(p, "format", "") != "kerbside-town/1")
            fail("a road plan is an object with \"format\": \"kerbside-town/1\"");
        if (!hasOnly(p, {"format", "about", "profiles", "nodes", "roads", "crossings", "bumps", "works",
                         "layBys", "carPark", "loops", "strolls", "boundary"}))
            fail(
                "a road plan has format, profiles, nodes, roads, crossings, bumps, works, layBys, carPark, "
                "loops, strolls, boundary");
        RoadPlan plan;
        plan.file = file;
        std::map<std::string, Profile> profiles;
        const Json profileList = member(p, "profiles", Json::object());
        for (const auto& item : profileList.items())
            profiles[item.key()] = readProfile(item.key(), item.value(), "profile \"" + item.key() + "\"");
        // The order matters from here on: roads look up nodes, connect needs laid roads, and
        // `along` needs the startAt and endAt that connect sets.
        readNodes(plan, member(p, "nodes", Json()));
        readRoads(plan, member(p, "roads", Json()), profiles);
        // The plain lookup cannot miss, since readNodes has already refused a plan without nodes.
        connect(plan, p.at("nodes"));
        readCrossingsAndBumps(plan, p);
        readWorksAndLayBys(plan, p);
        readCarPark(plan, p);
        readPaths(plan, p);
        readBoundary(plan, p);
        return plan;
    } catch (const Fault& f) {
        error = file + ": " + f.message;
    } catch (const Json::exception& e) {
        error = file + ": " + e.what();
    }
    return std::nullopt;
}

}  // namespace kerbside::builder

/*
 * Turns a road plan into the scene objects of a town and returns them as one JSON object of named
 * groups, such as roads, signals, signs and decoration. The helpers build small object trees in
 * which a child's position is given in its parent's frame. Signs, flat markings and speed bumps
 * are gathered in members while nodes, roads, crossings, bumps and works are processed, and are
 * read out afterwards. The steps that place signs therefore have to run before the sign list is
 * written and before the street lamps are set, because lamps keep away from signs. The lanes and
 * paths come from layLanesAndPaths, which also receives the caller's places.
 */
#include "road_objects.h"

#include <algorithm>
#include <cmath>

#include "road_json.h"
#include "road_lanes.h"
#include "road_places.h"

namespace kerbside::builder {
namespace {

// Pieces are stretched or squeezed to fill a run exactly, so this is their nominal length and the
// divisor of their scale.
constexpr double kPiece = 9;  // a surface piece's length: one centre-line dash and gap
// The order matters: it assigns a material to each part of a road mesh by position.
const std::vector<std::string> kRoadMaterials{"Asphalt", "RoadMarking", "Pavement"};

// Rounds to one decimal before a size goes into a mesh name, so that 12.04 gives the same name as
// 12 and floating-point noise cannot ask for another mesh.
std::string numberName(double v) {
    return textOf(std::round(v * 10) / 10);
}

// Gives the shortest turn in degrees, from -180 up to 180, for headings within one circle. From
// 350 to 10 it computes fmod(200, 360) - 180 = 20, not -340.
double signedTurn(double from, double to) {
    double d = std::fmod(to - from + 540, 360) - 180;
    return d;
}

// Distance from the road's centre line to the outer edge of its pavement.
double totalHalf(const Profile& p) {
    return p.halfWidth() + p.pavement;
}

// The pavement blocks (kerb height) that close corners and edges round the pads.
Json pavementBlock(const std::string& name, P3 at, double heading, double across, double along) {
    // `at` is a point on the road surface; the block is lifted by 0.075 from there, so callers
    // pass the surface height, which is 0.5 inside a collider one unit high.
    Json o = sceneObject(name, at + P3{0, 0.075, 0}, heading);
    o["scale"] = pointJson({across, 1, along});
    addComponent(o, meshRenderer("street/pavement-block", {"Pavement"}));
    return o;
}

// A sign that has been decided on but not yet built; the position and heading also go to
// places["signs"].
struct SignSpot {
    P3 at;
    double facing = 0;  // the heading of the drivers it speaks to
    // Either a kind listed in kSigns or "limit" followed by the number; signObject() treats
    // whatever is not in the table as a limit.
    std::string kind;
};

struct SignKind {
    const char* kind;
    const char* mesh;
    const char* material;
};
// Looked up by signObject(). A new kind needs a row here, or it falls through to the speed limit
// case and its first five letters are cut off.
constexpr SignKind kSigns[] = {
    {"stop", "signs/octagon", "SignStop"},
    {"yield", "signs/triangle-down", "SignYield"},
    {"noEntry", "signs/round", "SignDoNotEnter"},
    {"oneWay", "signs/square", "SignOW"},
    {"roundabout", "signs/round", "SignRoundabout"},
    {"school", "signs/triangle-up", "SignSchool"},
    {"crossing", "signs/square", "SignCrossing"},
    {"works", "signs/triangle-up", "SignRoadWorks"},
    {"closed", "signs/round", "SignRCI"},
    {"parking", "signs/square", "SignParking"},
    {"bump", "signs/triangle-up", "SignHazard"},
};

// Good for one build() call: signs_ and markings_ are never cleared, so a second call would add
// everything to them again.
class TownBuilder {
  public:
    explicit TownBuilder(const RoadPlan& plan) : plan_(plan) {}

    Json build(Json& places) {
        Json roads = Json::array();
        for (const Road& road : plan_.roads) roads.push_back(roadObject(road));
        for (const Node& node : plan_.nodes) {
            // A join gets no object of its own, and an end that is the car park's gate gets no
            // turning circle, since the lot takes its place.
            if (node.control == "roundabout")
                roads.push_back(roundabout(node));
            else if (node.control == "end" && !(plan_.carPark && plan_.carPark->gate == node.name))
                roads.push_back(turningCircle(node));
            else if (node.control != "join" && node.control != "end")
                roads.push_back(junctionPad(node));
        }
        if (plan_.carPark) roads.push_back(carPark());

        Json junctions = Json::array(), signals = Json::array();
        for (const Node& node : plan_.nodes) {
            if (node.control != "lights") continue;
            junctions.push_back(lights(node));
            signals.push_back(signalHeads(node));
        }
        // From here to worksObjects() the calls fill signs_, and some fill markings_ too. Their
        // order decides the order of the signs in the output.
        for (const Node& node : plan_.nodes) nodeMarkingsAndSigns(node);
        for (const Road& road : plan_.roads) roadSigns(road);
        Json crossings = crossingObjects();
        bumpObjects();
        Json works = worksObjects();

        // Both lists are filled in the same pass, so entry i of places["signs"] describes sign
        // object i.
        Json signs = Json::array(), spots = Json::array();
        for (std::size_t i = 0; i < signs_.size(); ++i) {
            const SignSpot& s = signs_[i];
            signs.push_back(signObject(s));
            spots.push_back(Json{{"at", pointJson(s.at)}, {"heading", rounded(s.facing)}, {"kind", s.kind}});
        }
        places["signs"] = spots;

        Json lanes, paths;
        layLanesAndPaths(plan_, lanes, paths, places);
        // decoration() runs only here, when signs_ is complete, because nearSign() compares the
        // lamps with it. By now bumpObjects() has also put the last entries into markings_.
        return Json{{"roads", roads},         {"junctions", junctions},    {"signals", signals},
                    {"crossings", crossings}, {"markings", markings_},     {"signs", signs},
                    {"works", works},         {"boundary", boundary()},    {"lanes", lanes},
                    {"paths", paths},         {"decoration", decoration()}};
    }

  private:
    std::string meshOf(const Road& road, bool open = false) const {
        return "roads/" + road.profile.name + (open ? "-open" : "");
    }

    // Finds the lay-by that covers distance s along the road, or null. Roads are compared by
    // address, so `road` must be a reference into the plan's own list; a copy would never match.
    // The ends are excluded: a lay-by at 100 with length 14 covers the distances between 93 and
    // 107.
    const LayBy* layByAt(const Road& road, double s) const {
        for (const LayBy& b : plan_.layBys)
            if (&plan_.roads[b.road] == &road && std::abs(s - b.at) < b.length / 2) return &b;
        return nullptr;
    }

    // One collider per straight run (pitched where the road climbs) and one per step of a
    // bend, each carrying its surface pieces; a bend's pieces reach a little past their
    // ends so that the outside of the curve is closed.
    Json roadObject(const Road& road) {
        // The root sits at the origin, so the runs below it are placed in world coordinates.
        Json root = sceneObject("Road" + road.name, {});
        const double half = totalHalf(road.profile);
        for (std::size_t i = 0; i + 1 < road.line.size(); ++i) {
            // The segment is clipped to the part of the road between startAt and endAt. If the
            // segment ends at 10 and startAt is 12, b - a is -2 and it is skipped below, as are
            // slivers under 0.05.
            const double a = std::max(road.s[i], road.startAt), b = std::min(road.s[i + 1], road.endAt);
            if (b - a < 0.05) continue;
            // Lay-bys split a run where they begin and end.
            std::vector<double> cuts{a};
            // Cutting at both ends of a lay-by makes each run lie wholly inside or outside it,
            // which lets run() decide by its midpoint alone. Cuts within 0.05 of the segment's
            // ends are dropped to avoid slivers.
            for (const LayBy& lb : plan_.layBys) {
                if (&plan_.roads[lb.road] != &road) continue;
                for (double c : {lb.at - lb.length / 2, lb.at + lb.length / 2})
                    if (c > a + 0.05 && c < b - 0.05) cuts.push_back(c);
            }
            cuts.push_back(b);
            // Lay-bys come in the plan's order and b was added last, so the cuts have to be sorted
            // before neighbours are paired into runs.
            std::sort(cuts.begin(), cuts.end());
            const double h = road.at((a + b) / 2).heading;
            // The bend, in degrees, where this segment meets the one before it; the first segment
            // has none.
            const double before =
                i > 0 ? std::abs(signedTurn(headingOf(road.line[i] - road.line[i - 1]), h)) : 0;
            const double after = i + 2 < road.line.size()
                                     ? std::abs(signedTurn(h, headingOf(road.line[i + 2] - road.line[i + 1])))
                                     : 0;
            // At its ends a road reaches a little into what it meets, so that no ray and no
            // wheel finds a seam between two colliders.
            const double ext0 = a > road.startAt + 0.01 ? half * std::tan(before / 2 / 57.2958) : 0.1;
            // Two strips of half width w that meet at a turn t close on the outside when each is
            // lengthened by w * tan(t / 2). With w = 8 and a bend of 30 degrees that is 8 *
            // tan(15) = 2.14. The factor 57.2958 converts degrees to radians.
            const double ext1 = b < road.endAt - 0.01 ? half * std::tan(after / 2 / 57.2958) : 0.1;
            // Only the outermost runs of a segment are lengthened; at the cuts of a lay-by the
            // runs meet in a straight line and need no overlap.
            for (std::size_t c = 0; c + 1 < cuts.size(); ++c)
                root["children"].push_back(
                    run(road, cuts[c], cuts[c + 1], c == 0 ? ext0 : 0, c + 2 == cuts.size() ? ext1 : 0));
        }
        return root;
    }

    // Builds one collider box from distance a to b, with the surface pieces as its children. ext0
    // and ext1 lengthen it behind a and beyond b.
    Json run(const Road& road, double a, double b, double ext0, double ext1) {
        const Station s0 = road.at(a), s1 = road.at(b);
        const Station mid = road.at((a + b) / 2);
        const double planar = b - a;
        const double rise = s1.at.y - s0.at.y;
        // The box lies along the slope, so its length is the hypotenuse: 40 along the plan with a
        // rise of 3 gives 40.11.
        const double len = std::hypot(planar, rise);
        const double pitch = std::atan2(rise, planar) * 57.2958;
        const double full = len + ext0 + ext1;
        // Unequal extensions move the middle by half their difference: with 0.1 behind and 2.1
        // ahead the centre goes 1 forward.
        const P3 centre = (s0.at + s1.at) * 0.5 + forwardOf(mid.heading) * ((ext1 - ext0) / 2);
        const double half = totalHalf(road.profile);
        // The box is 1 high and its centre is lowered by 0.5, which brings its top to the road
        // surface. Children therefore use 0.5 as the height of the surface.
        Json box = sceneObject("Road" + road.name, centre - P3{0, 0.5, 0}, mid.heading, pitch);
        addComponent(box, boxCollider({2 * half, 1, full}));
        const LayBy* layBy = layByAt(road, (a + b) / 2);
        // The run is divided into whole pieces of about kPiece, at least one. A run of 40 gives
        // round(4.44) = 4 pieces of 10, each scaled by 1.11, so the dash pattern closes at the
        // run's end.
        const int n = std::max(1, static_cast<int>(std::round(full / kPiece)));
        const double piece = full / n;
        // A dual road gets one surface per carriageway, with centres half a median plus half a
        // carriageway from the middle; other roads get a single centred surface.
        const std::vector<double> offsets =
            road.profile.dual() ? std::vector<double>{-(road.profile.median + road.profile.width) / 2,
                                                      (road.profile.median + road.profile.width) / 2}
                                : std::vector<double>{0};
        for (int k = 0; k < n; ++k) {
            // Centre of piece k, counted from the back end: with four pieces of 10 the values are
            // -15, -5, 5 and 15.
            const double z = -full / 2 + (k + 0.5) * piece;
            for (double x : offsets) {
                Json surface = sceneObject("Surface", {x, 0.5, z});
                surface["scale"] = pointJson({1, 1, piece / kPiece});
                if (layBy) {
                    // Bare asphalt with its centre and far edge lines; the lay-by has its own.
                    addComponent(surface, meshRenderer(meshOf(road, true), {"Asphalt"}));
                    // +1 puts the lay-by on the right of the road's own direction, -1 on the left.
                    // The edge line goes on the opposite side, 0.375 inside the carriageway.
                    const double side = layBy->forward ? 1 : -1;
                    Json centreLine = sceneObject("Centre", {0, 0.003, 0});
                    addComponent(centreLine, meshRenderer("markings/centre-dashes", {"RoadMarking"}));
                    addChild(surface, centreLine);
                    Json edge = sceneObject("Edge", {-side * (road.profile.halfWidth() - 0.375), 0.003, 0});
                    addComponent(edge, meshRenderer("markings/edge-line", {"RoadMarking"}));
                    addChild(surface, edge);
                } else {
                    addComponent(surface, meshRenderer(meshOf(road), kRoadMaterials));
                }
                addChild(box, surface);
            }
        }
        if (layBy) {
            // The bay takes the pavement's place beside its lane; the pavement steps out past it.
            const double side = (layBy->forward ? 1 : -1);
            // The bay is 3 wide: its centre lies 1.5 beyond the carriageway and the pavement
            // behind it starts at hw + 3. Both pavements are laid here as blocks, since the open
            // surface carries asphalt alone.
            const double hw = road.profile.halfWidth(), pav = road.profile.pavement;
            Json bay = sceneObject("LayBy", {side * (hw + 1.5), 0.505, 0});
            // The bay is a single mesh stretched to the run, with 14 as the length at which its
            // scale is 1.
            bay["scale"] = pointJson({1, 1, full / 14});
            addComponent(bay, meshRenderer("roads/lay-by", {"Asphalt"}));
            Json line = sceneObject("Line", {-side * 1.4, 0.003, 0});
            addComponent(line, meshRenderer("markings/lay-by-line", {"RoadMarking"}));
            addChild(bay, line);
            addChild(box, bay);
            addChild(box, pavementBlock("Pavement", {side * (hw + 3 + pav / 2), 0.5, 0}, 0, pav, full));
            addChild(box, pavementBlock("Pavement", {-side * (hw + pav / 2), 0.5, 0}, 0, pav, full));
        }
        return box;
    }

    // A square pad with a collider that also reaches under the pavement blocks round it. The
    // widest pavement among the arms sets the size, so one block width fits all four sides.
    Json junctionPad(const Node& node) {
        const double pad = node.pad;
        double pav = 0;
        for (const Arm& a : node.arms) pav = std::max(pav, plan_.roads[a.road].profile.pavement);
        Json o = sceneObject("Road" + node.name, node.at - P3{0, 0.5, 0});
        addComponent(o, boxCollider({2 * pad + 2 * pav, 1, 2 * pad + 2 * pav}));
        Json surface = sceneObject("Surface", {0, 0.5, 0});
        addComponent(surface, meshRenderer("roads/junction-" + numberName(2 * pad), {"Asphalt"}));
        addChild(o, surface);
        // Middle of the pavement strip beyond the pad: with a pad of 8 and a pavement of 3 the
        // blocks are centred at 9.5 and cover 8 to 11.
        const double c = pad + pav / 2;
        for (const double sx : {-1.0, 1.0})
            for (const double sz : {-1.0, 1.0})
                addChild(o, pavementBlock("Corner", {sx * c, 0.5, sz * c}, 0, pav, pav));
        // The index times 90 is the side's heading, so this order must stay as it is.
        static const char* kSides[] = {"N", "E", "S", "W"};
        for (int k = 0; k < 4; ++k) {
            // A side with an arm stays open for the road; the others are closed by a kerb as long
            // as the pad's edge.
            if (node.arm(kSides[k])) continue;
            const P3 out = forwardOf(90.0 * k) * c;
            addChild(o, pavementBlock("Kerb", out + P3{0, 0.5, 0}, 90.0 * k, 2 * pad, pav));
        }
        return o;
    }

    Json roundabout(const Node& node) {
        const double outer = node.island + node.ring;
        Json o = sceneObject("Road" + node.name, node.at - P3{0, 0.5, 0});
        // The collider goes 3 beyond the ring on each side, the same margin as in the name of the
        // surface mesh below.
        addComponent(o, boxCollider({2 * outer + 6, 1, 2 * outer + 6}));
        // Just under the arms' asphalt, and wider than the ring, so the arms lie over its edge.
        Json ring = sceneObject("Surface", {0, 0.49, 0});
        addComponent(ring, meshRenderer("roads/roundabout-" + numberName(outer + 3), {"AsphaltPlain"}));
        addChild(o, ring);
        Json island = sceneObject("Island", {0, 0.65, 0});
        addComponent(island, meshRenderer("roads/island-" + numberName(node.island), {"Grass"}));
        // The box collider is a square inside the round island: its half diagonal is 0.92 of the
        // radius, so no corner sticks out into the ring.
        addComponent(island, boxCollider({node.island * 1.3, 0.3, node.island * 1.3}));
        addChild(o, island);
        return o;
    }

    // Expects at least one arm at the node and takes its radius from that road, pavement included,
    // so the circle is as wide as the road that leads into it.
    Json turningCircle(const Node& node) {
        const Road& road = plan_.roads[node.arms.front().road];
        const double r = totalHalf(road.profile);
        Json o = sceneObject("Road" + node.name, node.at - P3{0, 0.5, 0});
        addComponent(o, boxCollider({2 * r, 1, 2 * r}));
        Json surface = sceneObject("Surface", {0, 0.5, 0});
        addComponent(surface, meshRenderer("roads/turning-" + numberName(r), {"AsphaltPlain"}));
        addChild(o, surface);
        return o;
    }

    // Called only when the plan has a car park. In the lot's frame the depth runs along x and the
    // width along z, with the gate in the side at -z.
    Json carPark() {
        const CarPark& c = *plan_.carPark;
        const CarParkLayout layout = carParkLayout(plan_);
        Json o = sceneObject("Road" + c.name, layout.centre - P3{0, 0.5, 0}, layout.heading);
        addComponent(o, boxCollider({c.depth, 1, c.width}));
        Json surface = sceneObject("Surface", {0, 0.5, 0});
        addComponent(surface, meshRenderer("roads/car-park", {"Asphalt"}));
        addChild(o, surface);
        // A kerb round the lot, open at the gate.
        const double pav = 2;
        const double hd = c.depth / 2 + pav / 2, hw = c.width / 2 + pav / 2;
        addChild(o, pavementBlock("Kerb", {0, 0.5, hw}, 0, c.depth + 2 * pav, pav));
        addChild(o, pavementBlock("Kerb", {hd, 0.5, 0}, 0, pav, c.width));
        addChild(o, pavementBlock("Kerb", {-hd, 0.5, 0}, 0, pav, c.width));
        // `gap` is half the opening. With a depth of 40 each side piece is (40 + 4 - 18) / 2 = 13
        // long and centred at 15.5, so it runs from 9 to the outer corner at 22. The depth has to
        // exceed 14 for the pieces to have a length.
        const double gap = 9, side = (c.depth + 2 * pav - 2 * gap) / 2;
        for (const double s : {-1.0, 1.0})
            addChild(o, pavementBlock("Kerb", {s * (gap + side / 2), 0.5, -hw}, 0, side, pav));
        Json bays = sceneObject("Bays", {});
        const P3 base = layout.centre;
        const double hr = layout.heading / 57.2958;
        // Undoes the lot's heading: at heading 90 a point 5 along world x comes out as z = 5. The
        // world height is dropped and replaced by 0.52, just above the asphalt at 0.5.
        auto local = [&](P3 world) {  // into the lot's frame
            const P3 d = world - base;
            return P3{d.x * std::cos(hr) - d.z * std::sin(hr), 0.52, d.x * std::sin(hr) + d.z * std::cos(hr)};
        };
        for (std::size_t i = 0; i < layout.bays.size(); ++i) {
            // Headings are made relative to the lot because the bays are its children; adding 360
            // before fmod keeps the result from going negative.
            Json bay = sceneObject("Bay" + std::to_string(i), local(layout.bays[i].at),
                                   std::fmod(layout.bays[i].heading - layout.heading + 360, 360));
            addComponent(bay, meshRenderer("markings/bay", {"ParkingBay"}));
            addChild(bays, bay);
        }
        Json angle = sceneObject("AngleBay", local(layout.angle.at),
                                 std::fmod(layout.angle.heading - layout.heading + 360, 360));
        addComponent(angle, meshRenderer("markings/bay", {"ParkingBay"}));
        addChild(bays, angle);
        addChild(o, bays);
        return o;
    }

    // Builds the junction object with three lamps per arm and hands their ids to the
    // TrafficLightSystem. Entry k of each of the three lists belongs to arm k, and signalHeads()
    // goes through the arms in the same order.
    Json lights(const Node& node) {
        Json o = sceneObject("Junction" + node.name, node.at);
        o["id"] = "junction" + node.name;
        Json r = Json::array(), y = Json::array(), g = Json::array();
        struct Colour {
            const char* lamp;
            const char* tag;
            const char* mesh;
            const char* material;
            Json* list;
        };
        Colour colours[] = {{"RedLamp", "Red", "street/signal-red", "SignalRed", &r},
                            {"YellowLamp", "Yellow", "street/signal-yellow", "SignalYellow", &y},
                            {"GreenLamp", "Green", "street/signal-green", "SignalGreen", &g}};
        for (std::size_t k = 0; k < node.arms.size(); ++k) {
            const Arm& arm = node.arms[k];
            const Road& road = plan_.roads[arm.road];
            const Station wait = arrival(plan_, node, arm, kWaitBack);
            // Across every lane that arrives, from the right-hand one leftwards.
            const double lane = road.profile.laneWidth();
            const double across = lane * road.profile.lanes;
            // `wait` is in the right-hand lane, so the zone is moved left to the middle of the
            // lanes: two lanes of 3.5 give a zone 7 wide, shifted by -1.75.
            const double shift = -(road.profile.lanes - 1) * lane / 2;
            // A one-way street that leaves the junction brings nobody to it: its lamps keep
            // the cycle's four approaches but hold no zone, which would lie across the lanes
            // leaving and fine every car that turns into the street while they show red.
            const bool arrives = !(road.profile.oneWay && arm.roadStartsHere);
            for (Colour& c : colours) {
                // The id is built from the node, the colour's initial and the arm's index; the
                // component's lists refer to it with a leading "#", so it has to be unique in the
                // scene.
                const std::string id = "lights" + node.name + c.tag[0] + std::to_string(k);
                Json lamp = sceneObject(c.lamp + std::to_string(k), wait.at - node.at, wait.heading);
                lamp["id"] = id;
                if (arrives) {
                    // The zone is a trigger 3 high, centred at 1.5 so that it starts at the road
                    // surface.
                    Json zone = sceneObject(c.tag, {shift, 1.5, 0});
                    zone["tag"] = c.tag;
                    addComponent(zone, boxCollider({across, 3, 3}, true));
                    addChild(lamp, zone);
                }
                // The lens uses the same sideways offset as the housing from signalHeads(), so the
                // two fall on one spot, and it is turned by 180 to face the arriving drivers.
                Json lens = sceneObject("Lens", {kerbFromLane(road), 0, 0}, 180);
                addComponent(lens, meshRenderer(c.mesh, {c.material}));
                addChild(lamp, lens);
                addChild(o, lamp);
                c.list->push_back("#" + id);
            }
        }
        addComponent(o, Json{{"type", "TrafficLightSystem"},
                             {"fields", {{"RLights", r}, {"YLights", y}, {"GLights", g}, {"Timer", 0}}}});
        return o;
    }

    // Distance from the centre of the right-hand lane to the middle of the pavement beside it.
    // With a half width of 5.6, a pavement of 3 and a lane offset of 2.8 it is 5.6 + 1.5 - 2.8 =
    // 4.3.
    double kerbFromLane(const Road& road) const {
        return road.profile.halfWidth() + road.profile.pavement / 2 - road.profile.laneOffset(0);
    }

    // Housings only, with the unlit materials; the coloured lenses belong to the lamps that
    // lights() builds.
    Json signalHeads(const Node& node) {
        Json o = sceneObject("Signals" + node.name, node.at);
        for (std::size_t k = 0; k < node.arms.size(); ++k) {
            const Arm& arm = node.arms[k];
            const Station wait = arrival(plan_, node, arm, kWaitBack);
            const P3 at = wait.at + rightOf(wait.heading) * kerbFromLane(plan_.roads[arm.road]);
            Json head =
                sceneObject("Signal" + std::to_string(k), at - node.at, std::fmod(wait.heading + 180, 360));
            addComponent(head, meshRenderer("street/signal", {"SignalHousing", "SignalRedOff",
                                                              "SignalYellowOff", "SignalGreenOff"}));
            addChild(o, head);
        }
        return o;
    }

    // Where a sign for drivers at `st` stands: on the kerb at their right.
    P3 kerbSpot(const Road& road, const Station& st, int lane = 0) const {
        // The station has to lie in the centre of the right-hand lane, because kerbFromLane() is
        // measured from there.
        return st.at + rightOf(st.heading) * (kerbFromLane(road) + (lane == 0 ? 0 : 0));
    }

    // Records a sign, and stops the whole build with an exception if one of another kind already
    // stands less than 1 away in plan. Two signs of the same kind may be that close, and both are
    // kept.
    void sign(P3 at, double facing, const std::string& kind) {
        for (const SignSpot& s : signs_)
            if (planarLength(s.at - at) < 1.0 && s.kind != kind)
                throw std::runtime_error("the town's " + s.kind + " and " + kind +
                                         " signs would share a spot at " + pointJson(at).dump());
        signs_.push_back({at, facing, kind});
    }

    // The limit's number is cut out only when the table has no match: for "stop", which has four
    // letters, substr(5) would throw.
    Json signObject(const SignSpot& s) const {
        const SignKind* k = nullptr;
        for (const SignKind& c : kSigns)
            if (s.kind == c.kind) k = &c;
        // A speed limit, "limit50", is the round sign of its number.
        std::string mesh = "signs/round", material = "Sign" + (k ? std::string() : s.kind.substr(5));
        if (k) {
            mesh = k->mesh;
            material = k->material;
        }
        // `facing` is the direction of travel, so the sign is turned by 180 to look back at the
        // drivers.
        Json o = sceneObject("Sign", s.at, std::fmod(s.facing + 180, 360));
        addComponent(o, meshRenderer(mesh, {material, "SignPost"}));
        return o;
    }

    // `across` is the wanted width; the mesh is scaled on the basis of 5.6, so 5.2 gives 0.93. The
    // lift of 0.005 keeps the paint from flickering against the asphalt.
    void marking(const std::string& name, const std::string& mesh, const Station& st, double across) {
        Json o = sceneObject(name, st.at + P3{0, 0.005, 0}, st.heading, st.pitch);
        o["scale"] = pointJson({across / 5.6, 1, 1});
        addComponent(o, meshRenderer(mesh, {"RoadMarking"}));
        markings_.push_back(o);
    }

    // Arriving and leaving are tested separately, so a one-way arm that only arrives gets both its
    // line and the no-entry signs.
    void nodeMarkingsAndSigns(const Node& node) {
        for (const Arm& arm : node.arms) {
            const Road& road = plan_.roads[arm.road];
            const double across = road.profile.oneWay ? road.profile.width : road.profile.halfWidth();
            if (canArrive(plan_, arm)) {
                const Station line = arrival(plan_, node, arm, kStopLineBack);
                // arrival() gives a point in the right-hand lane, but the line spans the whole
                // arriving side. With a half width of 7 and a lane offset of 5.25 the shift is 3.5
                // - 5.25 = -1.75, to the left; on a one-way road the line is centred on the whole
                // road.
                const Station lineCentre = [&] {
                    Station s = line;
                    const double shift = road.profile.oneWay ? -road.profile.laneOffset(0)
                                                             : across / 2 - road.profile.laneOffset(0);
                    s.at = s.at + rightOf(s.heading) * shift;
                    return s;
                }();
                // The sign stands 1.5 further back than the line, so drivers pass it before they
                // reach the line.
                const Station signAt = arrival(plan_, node, arm, kStopLineBack + 1.5);
                const P3 kerb = kerbSpot(road, signAt);
                if (node.control == "lights") {
                    marking("StopLine" + node.name + arm.side, "markings/stop-line", lineCentre,
                            across - 0.4);
                } else if ((node.control == "stop" || node.control == "yield") && !arm.priority) {
                    const bool stop = node.control == "stop";
                    marking((stop ? "StopLine" : "YieldLine") + node.name + arm.side,
                            stop ? "markings/stop-line" : "markings/yield-line", lineCentre, across - 0.4);
                    sign(kerb, line.heading, stop ? "stop" : "yield");
                } else if (node.control == "roundabout") {
                    marking("YieldLine" + node.name + arm.side, "markings/yield-line", lineCentre,
                            across - 0.4);
                    sign(kerb, line.heading, "yield");
                    // An advance sign 40 before the roundabout, far enough from the yield sign to
                    // pass the spacing check in sign().
                    sign(kerbSpot(road, arrival(plan_, node, arm, 40)), line.heading, "roundabout");
                }
            }
            if (!canLeave(plan_, arm) && node.control != "end") {
                // Facing whoever would turn into the one-way road against it: both kerbs at its mouth.
                Station st = departure(plan_, node, arm, 6);
                st.heading = std::fmod(st.heading, 360);
                // departure() also gives a point in a lane, so the lane's offset is taken off to
                // reach the road's middle before stepping out to both kerbs.
                const P3 centre = st.at - rightOf(st.heading) * road.profile.laneOffset(0);
                const double out = road.profile.halfWidth() + road.profile.pavement / 2;
                sign(centre + rightOf(st.heading) * out, st.heading, "noEntry");
                sign(centre - rightOf(st.heading) * out, st.heading, "noEntry");
            }
        }
    }

    // Signs at the start of each direction of travel. On a road from 0 to 100 they stand at 12 and
    // 16 forwards and at 88 and 84 backwards; the gap of 4 keeps the two kinds out of the 1 that
    // sign() forbids.
    void roadSigns(const Road& road) {
        for (const bool forward : {true, false}) {
            if (!forward && road.profile.oneWay) continue;
            const double d = forward ? road.startAt + 12 : road.endAt - 12;
            const Station st = road.lanePoint(forward, 0, d);
            if (road.limit > 0) sign(kerbSpot(road, st), st.heading, "limit" + std::to_string(road.limit));
            const Station second = road.lanePoint(forward, 0, forward ? d + 4 : d - 4);
            // One-way comes first, so a one-way road by a school shows only the one-way sign.
            if (road.profile.oneWay)
                sign(kerbSpot(road, second), second.heading, "oneWay");
            else if (road.school)
                sign(kerbSpot(road, second), second.heading, "school");
        }
    }

    // The ids follow the order of the plan's crossings, so reordering the plan renames the boxes.
    Json crossingObjects() {
        Json out = Json::array();
        for (std::size_t i = 0; i < plan_.crossings.size(); ++i) {
            const Crossing& c = plan_.crossings[i];
            const Road& road = plan_.roads[c.road];
            const Station mid = road.at(c.at);
            // The trigger is 3 high and raised by half of that; the zebra, as its child, is
            // lowered by the same 1.5 to lie on the road.
            Json box = sceneObject("PNo", mid.at + P3{0, 1.5, 0}, mid.heading);
            box["id"] = "pbox" + std::to_string(i);
            box["tag"] = "PBox";
            addComponent(box, boxCollider({road.profile.width, 3, 4}, true));
            Json zebra = sceneObject("Zebra", {0, -1.5, 0});
            zebra["scale"] = pointJson({road.profile.width / 12, 1, 1});
            addComponent(zebra, meshRenderer("markings/zebra", {"RoadMarking"}));
            addChild(box, zebra);
            out.push_back(box);
            for (const bool forward : {true, false}) {
                if (!forward && road.profile.oneWay) continue;
                // The warning stands 14 before the crossing as the driver meets it: for a crossing
                // at 60, at 46 forwards and at 74 backwards.
                const Station st = road.lanePoint(forward, 0, c.at + (forward ? -14 : 14));
                sign(kerbSpot(road, st), st.heading, "crossing");
            }
        }
        return out;
    }

    void bumpObjects() {
        for (const Bump& b : plan_.bumps) {
            const Road& road = plan_.roads[b.road];
            const Station st = road.at(b.at);
            Json o = sceneObject("SpeedBump", st.at + P3{0, 0.04, 0}, st.heading);
            // A car that bumps its body on a bump has had no accident.
            o["tag"] = "Bracker";
            // The scale stretches the mesh and the collider together, so the collider's width
            // stays 1 here. Its height of 0.08 around a centre raised by 0.04 makes it rest on the
            // road.
            o["scale"] = pointJson({road.profile.width, 1, 1});
            addComponent(o, meshRenderer("street/speed-bump", {"SpeedBump"}));
            addComponent(o, boxCollider({1, 0.08, 0.9}));
            // Bumps travel with the markings although they have a collider; there is no separate
            // group for them.
            markings_.push_back(o);
            for (const bool forward : {true, false}) {
                if (!forward && road.profile.oneWay) continue;
                const Station w = road.lanePoint(forward, 0, b.at + (forward ? -20 : 20));
                sign(kerbSpot(road, w), w.heading, "bump");
            }
        }
    }

    Json worksObjects() {
        Json out = Json::array();
        for (const Works& w : plan_.works) {
            const Road& road = plan_.roads[w.road];
            // The group stays at the origin, so barriers and cones are placed in world
            // coordinates.
            Json group = sceneObject(w.name, {});
            if (w.kind == "closed") {
                // Barriers right across, so nothing gets by.
                const Station st = road.at(w.from);
                const double across = 2 * road.profile.halfWidth();
                // Rounding up keeps the spacing at 2.4 or less: a width of 11.2 gives 5 barriers
                // at 2.24.
                const int n = static_cast<int>(std::ceil(across / 2.4));
                for (int k = 0; k < n; ++k) {
                    const double x = -across / 2 + (k + 0.5) * across / n;
                    Json b = sceneObject("Barrier", st.at + rightOf(st.heading) * x + P3{0, 0.5, 0},
                                         st.heading + 90);
                    addComponent(b, meshRenderer("works/barrier", {"Barrier"}));
                    addComponent(b, boxCollider({2.4, 1, 0.3}));
                    addChild(group, b);
                }
                for (const bool forward : {true, false}) {
                    if (!forward && road.profile.oneWay) continue;
                    const Station s = road.lanePoint(forward, 0, forward ? w.from - 20 : w.to + 20);
                    if (forward) sign(kerbSpot(road, s), s.heading, "closed");
                }
            } else {
                // The verge on one side fenced off along the works, cones tapering in at each end.
                const double side = w.forward ? 1 : -1;
                // The small tolerance keeps rounding from losing the last barrier: works from 40
                // to 50 get five, at 40, 42.5, 45, 47.5 and 50.
                for (double d = w.from; d <= w.to + 1e-6; d += 2.5) {
                    const Station st = road.at(d);
                    const P3 at = st.at + rightOf(st.heading) * (side * (road.profile.halfWidth() + 0.6));
                    Json b = sceneObject("Barrier", at + P3{0, 0.5, 0}, st.heading);
                    addComponent(b, meshRenderer("works/barrier", {"Barrier"}));
                    addComponent(b, boxCollider({0.3, 1, 2.4}));
                    addChild(group, b);
                }
                // The cones stand 3 beyond each end and 0.6 inside the carriageway, whereas the
                // barriers stand 0.6 outside it.
                for (const double d : {w.from - 3, w.to + 3}) {
                    const Station st = road.at(d);
                    Json c = sceneObject(
                        "Cone", st.at + rightOf(st.heading) * (side * (road.profile.halfWidth() - 0.6)));
                    addComponent(c, meshRenderer("works/cone", {"Cone"}));
                    addChild(group, c);
                }
                const Station s = road.lanePoint(w.forward, 0, w.forward ? w.from - 30 : w.to + 30);
                sign(kerbSpot(road, s), s.heading, "works");
            }
            out.push_back(group);
        }
        return out;
    }

    // The ground's top comes to -0.02, just below a road surface at height 0, so the grass does
    // not flicker through the asphalt. The collider follows the plan's bounds, while the ground
    // mesh is laid unscaled.
    Json boundary() {
        const double w = plan_.maxX - plan_.minX, d = plan_.maxZ - plan_.minZ;
        const P3 centre{(plan_.minX + plan_.maxX) / 2, 0, (plan_.minZ + plan_.maxZ) / 2};
        Json ground = sceneObject("Grass", centre - P3{0, 0.52, 0});
        addComponent(ground, boxCollider({w, 1, d}));
        Json surface = sceneObject("Surface", {0, 0.5, 0});
        addComponent(surface, meshRenderer("ground/town", {"Grass"}));
        addChild(ground, surface);
        Json walls = sceneObject("Boundary", {});
        const double h = plan_.wallHeight;
        struct Side {
            P3 at;
            P3 size;
        };
        const Side sides[] = {{{centre.x, h / 2, plan_.minZ}, {w, h, 0.6}},
                              {{centre.x, h / 2, plan_.maxZ}, {w, h, 0.6}},
                              {{plan_.minX, h / 2, centre.z}, {0.6, h, d}},
                              {{plan_.maxX, h / 2, centre.z}, {0.6, h, d}}};
        for (const Side& s : sides) {
            Json wall = sceneObject("Wall", s.at);
            // The wall's size is in its scale alone, which also stretches the unit collider;
            // giving the collider the size as well would apply it twice.
            wall["scale"] = pointJson(s.size);
            addComponent(wall, meshRenderer("primitives/cube", {"Wall"}));
            addComponent(wall, boxCollider({1, 1, 1}));
            addChild(walls, wall);
        }
        return Json::array({ground, walls});
    }

    // Street lamps along every road's right-hand pavement and trees between them, kept
    // clear of the junctions, crossings, lay-bys and the signs.
    Json decoration() {
        // Dual roads get neither lamps nor trees along them. On a road from 0 to 100 the lamps
        // fall at 24 and 54, since 84 is past the limit of 80.
        Json out = Json::array();
        for (const Road& road : plan_.roads) {
            if (road.profile.dual()) continue;
            const double out1 = road.profile.halfWidth() + road.profile.pavement - 0.5;
            int k = 0;
            // k also advances when a spot is skipped, so the change of sides and the mix of trees
            // follow the position along the road.
            for (double d = road.startAt + 24; d < road.endAt - 20; d += 30, ++k) {
                if (layByAt(road, d)) continue;
                const Station st = road.at(d);
                const bool left = k % 2 == 1;
                const P3 at = st.at + rightOf(st.heading) * (left ? -out1 : out1);
                // Skipping a lamp, here or at a lay-by, also drops the tree that would follow it.
                if (nearSign(at)) continue;
                Json lamp = sceneObject("StreetLamp", at, std::fmod(st.heading + (left ? 90 : 270), 360));
                addComponent(lamp, meshRenderer("street/lamp", {"LampPost", "StreetLight"}));
                out.push_back(lamp);
                // The tree stands 15 ahead of the lamp, halfway to the next, on the other side of
                // the road and 2.5 beyond the pavement.
                const P3 tree =
                    st.at + forwardOf(st.heading) * 15 +
                    rightOf(st.heading) *
                        ((left ? 1 : -1) * (road.profile.halfWidth() + road.profile.pavement + 2.5));
                Json t = sceneObject("Tree", tree);
                addComponent(t, meshRenderer(k % 3 == 0 ? "nature/pine" : "nature/tree", {"Tree"}));
                out.push_back(t);
            }
        }
        for (const Node& node : plan_.nodes)
            if (node.control == "roundabout") {
                Json t = sceneObject("Tree", node.at + P3{0, 0.8, 0});
                addComponent(t, meshRenderer("nature/tree", {"Tree"}));
                out.push_back(t);
            }
        return out;
    }

    // Measured in plan, without height. It sees only the signs recorded so far, so it must not be
    // used before the sign steps are done.
    bool nearSign(P3 at) const {
        return std::any_of(signs_.begin(), signs_.end(),
                           [&](const SignSpot& s) { return planarLength(s.at - at) < 3; });
    }

    // Held by reference: the plan has to outlive the builder, and the address comparison in
    // layByAt() depends on it.
    const RoadPlan& plan_;
    std::vector<SignSpot> signs_;
    Json markings_ = Json::array();
};

}  // namespace

// A fresh builder for every call, so no signs or markings carry over. `places` is filled in as a
// second result.
Json townObjects(const RoadPlan& plan, Json& places) {
    return TownBuilder(plan).build(places);
}

}  // namespace kerbside::builder

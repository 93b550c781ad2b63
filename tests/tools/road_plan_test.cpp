// The town's road plan laid out by the scene builder: a small plan of one signal
// junction, a one-way street, a bend and a dead end shows the lanes and their links, the
// lamps with their zones at the stop lines, a bend's lane points on its arc and the
// places lessons name; broken plans are refused naming the road, node or entry.

#include <cmath>

#include <gtest/gtest.h>

#include "road_lanes.h"
#include "road_objects.h"
#include "road_places.h"
#include "road_plan.h"

namespace kerbside::testing {
namespace {

using builder::Json;

// A cross at X: a street from the south, a one-way street running away to the east, a
// street north that bends east round a corner of radius 20 to its dead end, and a lane
// west to a dead end.
Json smallPlan() {
    return Json::parse(R"({
      "format": "kerbside-town/1",
      "profiles": {"street": {"width": 12, "lanes": 1, "pavement": 3},
                   "oneWay": {"width": 12, "lanes": 2, "pavement": 3, "oneWay": true}},
      "nodes": {"X": {"at": [0, 0, 0], "control": "lights"},
                "S": {"at": [0, 0, -100], "control": "end"},
                "E": {"at": [100, 0, 0], "control": "end"},
                "N": {"at": [100, 0, 100], "control": "end"},
                "W": {"at": [-100, 0, 0], "control": "end"}},
      "roads": [{"name": "South", "from": "S", "to": "X", "profile": "street", "limit": 50},
                {"name": "East", "from": "X", "to": "E", "profile": "oneWay", "limit": 30},
                {"name": "Bend", "from": "X", "to": "N", "profile": "street", "limit": 40,
                 "via": [{"at": [0, 0, 100], "radius": 20}]},
                {"name": "West", "from": "W", "to": "X", "profile": "street"}],
      "crossings": [{"name": "Zebra", "road": "South", "at": 40}],
      "loops": [{"name": "Round", "through": ["X", "N", "X", "S"]}]
    })");
}

struct Laid {
    builder::RoadPlan plan;
    Json places;
    Json scene;
};

Laid lay(const Json& plan) {
    std::string error;
    std::optional<builder::RoadPlan> p = builder::readRoadPlan(plan, "plan.json", error);
    EXPECT_TRUE(p) << error;
    Laid out{*p, builder::townPlaces(*p), Json()};
    out.scene = builder::townObjects(out.plan, out.places);
    return out;
}

const Json* byId(const Json& list, const std::string& id) {
    for (const Json& o : list)
        if (o.value("id", "") == id) return &o;
    return nullptr;
}

std::vector<std::string> nextOf(const Json& lanes, const std::string& id) {
    const Json* lane = byId(lanes, id);
    EXPECT_TRUE(lane) << id;
    std::vector<std::string> out;
    if (lane)
        for (const Json& n : lane->at("components")[0]["fields"]["next"]) out.push_back(n.get<std::string>());
    return out;
}

double distance(const Json& a, const Json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

TEST(RoadPlan, LanesLinkThroughTheJunctionAndKeepToTheOneWayStreet) {
    const Laid town = lay(smallPlan());
    const Json& lanes = town.scene["lanes"];
    // From the south: straight on north, right into the one-way street, left to the west.
    EXPECT_EQ(nextOf(lanes, "laneSouthF0"),
              (std::vector<std::string>{"#turnXSN0", "#turnXSE0", "#turnXSW0"}));
    EXPECT_EQ(nextOf(lanes, "turnXSE0"), (std::vector<std::string>{"#laneEastF0"}));
    // The one-way street is driven away from X only, in both its lanes: no lane back, and
    // no turning round at its dead end into a lane that is not there.
    EXPECT_FALSE(byId(lanes, "laneEastB0"));
    EXPECT_TRUE(byId(lanes, "laneEastF1"));
    EXPECT_EQ(nextOf(lanes, "laneEastF0"), std::vector<std::string>{});
    EXPECT_FALSE(town.places["X"]["E"]["canArrive"].get<bool>());
    EXPECT_TRUE(town.places["E"]["W"]["canArrive"].get<bool>());
    // A dead end turns the car round into the lane back.
    EXPECT_EQ(nextOf(lanes, "laneWestB0"), std::vector<std::string>{"#uturnW"});
    EXPECT_EQ(nextOf(lanes, "uturnW"), std::vector<std::string>{"#laneWestF0"});
}

TEST(RoadPlan, EachSignalApproachHasItsLampsWithTheirZonesAtTheStopLine) {
    const Laid town = lay(smallPlan());
    ASSERT_EQ(town.scene["junctions"].size(), 1u);
    const Json& junction = town.scene["junctions"][0];
    EXPECT_EQ(junction["name"], "JunctionX");
    const Json& fields = junction["components"][0]["fields"];
    EXPECT_EQ(fields["RLights"], Json::parse(R"(["#lightsXR0", "#lightsXR1", "#lightsXR2", "#lightsXR3"])"));
    ASSERT_EQ(junction["children"].size(), 12u);
    // Each lamp holds its zone and its lens, but the lamps of the one-way street leaving
    // the junction (East, approach 1) hold only a lens: nobody arrives there, and a zone
    // across the lanes leaving would fine every car turning into the street on red.
    int zoneless = 0;
    for (const Json& lamp : junction["children"]) {
        EXPECT_EQ(lamp["children"].back()["name"], "Lens");
        if (lamp["children"].size() == 1) {
            ++zoneless;
            EXPECT_EQ(lamp["name"].get<std::string>().back(), '1') << lamp["name"];
            continue;
        }
        const std::string colour = lamp["children"][0]["tag"];
        EXPECT_EQ(lamp["name"].get<std::string>().rfind(colour, 0), 0u) << lamp["name"];
        EXPECT_TRUE(lamp["children"][0]["components"][0]["fields"]["isTrigger"].get<bool>());
    }
    EXPECT_EQ(zoneless, 3);
    // Approach 2 (from the south) waits 3 before the junction's square, in the right-hand lane.
    const Json& south = junction["children"][6];
    EXPECT_EQ(south["name"], "RedLamp2");
    EXPECT_EQ(south["position"], Json::parse("[3, 0, -9]"));
    EXPECT_EQ(town.places["X"]["S"]["wait"], Json::parse("[3, 0, -9]"));
    EXPECT_EQ(town.places["X"]["S"]["stop"], Json::parse("[3, 0, -7]"));
    EXPECT_EQ(town.places["X"]["S"]["heading"], 0);
}

TEST(RoadPlan, ABendsLanesFollowItsArc) {
    const Laid town = lay(smallPlan());
    // The corner at (0, 100) of radius 20 turns round the centre (20, 80); the lane
    // driven out from X keeps 3 inside the centre line, the one back 3 outside.
    const Json centre = Json::parse("[20, 0, 80]");
    const Json* out = byId(town.scene["lanes"], "laneBendF0");
    const Json* back = byId(town.scene["lanes"], "laneBendB0");
    ASSERT_TRUE(out && back);
    int onArc = 0;
    for (const auto& [lane, radius] : {std::pair{out, 17.0}, std::pair{back, 23.0}}) {
        for (const Json& w : lane->at("children")) {
            const Json& p = w["position"];
            if (p[0].get<double>() >= 19.5 || p[2].get<double>() <= 80.5) continue;  // the straights
            EXPECT_NEAR(distance(p, centre), radius, 0.05) << p;
            ++onArc;
        }
    }
    EXPECT_GT(onArc, 6);
    EXPECT_EQ(town.places["roads"]["Bend"]["limit"], 40);
}

TEST(RoadPlan, LoopsAndWalkersFollowTheLanesAndTheZebras) {
    const Laid town = lay(smallPlan());
    const Json* loop = byId(town.scene["paths"], "round");
    ASSERT_TRUE(loop);
    const Json& slots = town.places["loops"]["Round"]["slots"];
    EXPECT_EQ(slots.size(), loop->at("children").size());
    EXPECT_EQ(slots[0]["next"], 1);
    // The waypoints ride at an AI car's height over the road.
    for (const Json& w : loop->at("children")) {
        const Json& p = w["position"];
        EXPECT_NEAR(p[1].get<double>(), 0.75, 1e-9);
    }
    const Json* walk = byId(town.scene["paths"], "walk0");
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->at("children")[0]["position"], Json::parse("[-8, 0.9, -60]"));
    EXPECT_EQ(town.scene["crossings"][0]["tag"], "PBox");
    EXPECT_EQ(town.scene["crossings"][0]["name"], "PNo");
}

TEST(RoadPlan, TheTownsSignsStandOnTheKerbFacingTheirDrivers) {
    const Laid town = lay(smallPlan());
    // 12 into South from each end, on the kerb at the driver's right; `heading` is the
    // way the drivers it speaks to are going.
    Json limits = Json::array();
    for (const Json& s : town.places["signs"])
        if (s["kind"] == "limit50") limits.push_back(s);
    EXPECT_EQ(limits, Json::parse(R"([{"at": [7.5, 0, -88], "heading": 0, "kind": "limit50"},
                                      {"at": [-7.5, 0, -18], "heading": 180, "kind": "limit50"}])"));
}

TEST(RoadPlan, ABrokenPlanIsRefusedNamingWhereItIsWrong) {
    struct Case {
        const char* patch;  // a JSON merge patch over the small plan
        const char* message;
    };
    const Case cases[] = {
        {R"({"roads": [{"name": "South", "from": "S", "to": "Nowhere", "profile": "street"}]})",
         "road \"South\": \"to\" names no node: \"Nowhere\""},
        {R"({"nodes": {"X": {"at": [0, 0, 0], "control": "stop"}, "Y": {"at": [3, 0, -60], "control": "end"}},
            "roads": [{"name": "A", "from": "Y", "to": "X", "profile": "street"},
                      {"name": "B", "from": "S", "to": "X", "profile": "street"}], "loops": [], "crossings": []})",
         "node \"X\": roads \"A\" and \"B\" both leave it to the S"},
        {R"({"roads": [{"name": "Bend", "from": "X", "to": "N", "profile": "street",
                        "via": [{"at": [0, 0, 100], "radius": 200}]}]})",
         "road \"Bend\": the bend at point 1 (radius 200) does not fit between its neighbours"},
        {R"({"nodes": {"X": {"at": [0, 0, 0], "control": "lights"}, "S": null}, "roads": [
              {"name": "East", "from": "X", "to": "E", "profile": "street"},
              {"name": "West", "from": "W", "to": "X", "profile": "street"}], "loops": [], "crossings": []})",
         "node \"X\": a signal junction needs four arms"},
        {R"({"loops": [{"name": "Wrong", "through": ["X", "E"]}]})",
         "loop \"Wrong\": no road runs from E to X (or it is one-way the other way)"},
        {R"({"crossings": [{"name": "Far", "road": "South", "at": 500}]})",
         "crossing Far: \"at\" 500 is off the road (its paved length is 94)"},
        {R"({"roads": [{"name": "South", "from": "S", "to": "X", "profile": "wide"}]})",
         "road \"South\": \"profile\" names no profile of the plan"},
        {R"({"nodes": {"X": {"at": [0, 0, 0], "control": "stop"}},
            "loops": [{"name": "A", "through": ["S", "X", "N", "X"]}, {"name": "B", "through": ["W", "X", "N", "X"]}]})",
         "loops \"A\" and \"B\" merge at X without lights: from S and from W into N"},
    };
    for (const Case& c : cases) {
        Json plan = smallPlan();
        Json patch = Json::parse(c.patch);
        if (patch.contains("roads") && patch["roads"].size() == 1 && patch.size() == 1) {
            // Replace the road of that name only.
            for (Json& r : plan["roads"])
                if (r["name"] == patch["roads"][0]["name"]) r = patch["roads"][0];
            patch.erase("roads");
        }
        plan.merge_patch(patch);
        std::string error;
        std::optional<builder::RoadPlan> laid = builder::readRoadPlan(plan, "plan.json", error);
        if (laid) {
            try {
                Json places = builder::townPlaces(*laid);
                builder::townObjects(*laid, places);
            } catch (const std::exception& e) {
                error = std::string("plan.json: ") + e.what();
            }
        }
        EXPECT_EQ(error, std::string("plan.json: ") + c.message) << c.patch;
    }
}

}  // namespace
}  // namespace kerbside::testing

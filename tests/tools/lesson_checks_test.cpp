// The scene builder's lesson checks on a small town: one road east with a street turning
// north off its end, one road back west, and two lessons on them. The town as written
// passes; each broken variant is named with its lesson, its object and what is wrong.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_types.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "lesson_checks.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The height comes last and defaults to 0, though the array is written in x, y, z order: at(10,
// -3, 0.3f) gives [10, 0.3, -3]. Swapping the last two arguments would move an object along z
// without any error.
json at(float x, float z, float y = 0) {
    return json::array({x, y, z});
}
// A turn about the vertical axis only. In this town 90 faces along +x, the way the East lane runs,
// and 270 faces back along -x.
json yaw(float degrees) {
    return json::array({0, degrees, 0});
}
// The order of the points is the direction of travel. The name doubles as the id, so a name in
// `next` resolves once "#" is put before it; an empty `next` makes a lane that leads nowhere.
json lane(const std::string& name, std::vector<json> points, std::vector<std::string> next) {
    json waypoints = json::array();
    for (std::size_t i = 0; i < points.size(); ++i)
        waypoints.push_back({{"name", "P" + std::to_string(i)}, {"position", points[i]}});
    // Made an array explicitly so that a lane without successors writes [] and not null.
    json refs = json::array();
    for (const std::string& n : next) refs.push_back("#" + n);
    return {{"id", name},
            {"name", name},
            {"components", json::array({{{"type", "RoadLane"}, {"fields", {{"next", refs}}}}})},
            {"children", waypoints}};
}
// The box is always a trigger, and it has a name but no id. An object that others refer to with
// "#" must be given its id by the caller, as checkpoint() and the two bays do.
json box(const std::string& name, const std::string& tag, json position, json size) {
    return {{"name", name},
            {"tag", tag},
            {"position", position},
            {"components",
             json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", size}}}}})}};
}
// The id also serves as the object's name, so the same word works in a "#" reference and in the
// path that a finding prints.
json checkpoint(const std::string& id, json position, json size) {
    json cp = box(id, "Untagged", position, size);
    cp["id"] = id;
    cp["components"].push_back({{"type", "ICP"}});
    return cp;
}
// The material comes without its "material:" prefix, which is added here. The mesh is the same for
// every sign, so two signs made here can differ in face only by their material.
json sign(const std::string& name, const std::string& material, json position) {
    return {
        {"name", name},
        {"position", position},
        {"components",
         json::array({{{"type", "MeshRenderer"},
                       {"fields", {{"mesh", "signs/round"}, {"materials", {"material:" + material}}}}}})}};
}

// GoogleTest builds a fresh fixture for each test, so edits to `scene` never reach another test.
// Within one test they stay until undone, which is why the steps below put a value back before
// breaking the next one.
class LessonChecks : public ::testing::Test {
  protected:
    LessonChecks() {
        registerGameTypes(runtime.types());
        json cars = json::array();
        // Nineteen entries, indices 0 to 18, all refer to the one prefab, so whichever entry is
        // looked up has the same body box.
        for (int i = 0; i < 19; ++i) cars.push_back("#car");
        // Distances matter here. Lesson 0 starts at x 10 on East (z -3), passes cp0, turns into
        // North (x 103) and passes cp1. Lesson 1 starts at x 90 on West (z 3) and passes cp10. The
        // boxes of cp0 and cp10 are 12 deep around z 0, so they reach from -6 to 6 and cross both
        // lanes. Moving a lane, spawn point or box can break the town that the other tests take as
        // correct.
        scene = {
            {"format", "kerbside-scene/1"},
            {"objects",
             json::array({
                 {{"name", "Lanes"},
                  {"children", json::array({lane("East", {at(0, -3), at(100, -3)}, {"North"}),
                                            lane("North", {at(103, 0), at(103, 100)}, {}),
                                            lane("West", {at(100, 3), at(0, 3)}, {})})}},
                 {{"id", "spawn0"},
                  {"name", "SpawnPoint0"},
                  {"position", at(10, -3, 0.3f)},
                  {"rotation", yaw(90)}},
                 {{"id", "spawn1"},
                  {"name", "SpawnPoint1"},
                  {"position", at(90, 3, 0.3f)},
                  {"rotation", yaw(270)}},
                 {{"id", "level0"},
                  {"name", "Level0"},
                  {"children",
                   json::array(
                       {{{"name", "Route"},
                         {"components",
                          json::array({{{"type", "CheckpointSystem"},
                                        {"fields", {{"CP", {"#cp0", "#cp1"}}, {"ParkingArea", "#bay0"}}}}})}},
                        {{"name", "Checkpoints"},
                         {"children", json::array({checkpoint("cp0", at(50, 0, 2), {3, 4, 12}),
                                                   checkpoint("cp1", at(103, 50, 2), {12, 4, 3})})}},
                        [] {
                            // The bay is 4 wide around x 106.5, so it begins at 104.5, beside the
                            // North lane's line at 103 and not on it.
                            json bay = box("ParkingBay", "Parking", at(106.5f, 80, 1.5f), {4, 3, 7});
                            bay["id"] = "bay0";
                            return bay;
                        }(),
                        {{"name", "Zones"},
                         {"children",
                          json::array({box("StopLine", "Stop", at(103, 20, 1.5f), {6, 3, 4}),
                                       box("Fifty", "50", at(50, -3, 1.5f), {6, 3, 2}),
                                       box("OAT", "Untagged", at(60, -3, 1.5f), {6, 3, 2})})}}})}},
                 {{"id", "level1"},
                  {"name", "Level1"},
                  {"children",
                   json::array(
                       {{{"name", "Route"},
                         {"components",
                          json::array({{{"type", "CheckpointSystem"},
                                        {"fields", {{"CP", {"#cp10"}}, {"ParkingArea", "#bay1"}}}}})}},
                        checkpoint("cp10", at(50, 0, 2), {3, 4, 12}),
                        [] {
                            // Turned by 270, the bay's 3.6 width lies along z, from 4.7 to 8.3,
                            // which keeps it clear of the West lane's line at z 3.
                            json bay = box("AngleParking", "Parking", at(20, 6.5f, 0), {3.6f, 3, 6.4f});
                            bay["id"] = "bay1";
                            bay["rotation"] = yaw(270);
                            // Corner positions are relative to the bay and turn with it. Each 0.6
                            // square reaches in to 0.4 across and 1.5 along, inside the car body's
                            // half extents of 0.85 and 1.95, so a car parked in the middle touches
                            // all four.
                            bay["children"] =
                                json::array({box("Corner1", "1", at(-0.7f, 1.8f), {0.6f, 1.5f, 0.6f}),
                                             box("Corner2", "2", at(0.7f, 1.8f), {0.6f, 1.5f, 0.6f}),
                                             box("Corner3", "3", at(-0.7f, -1.8f), {0.6f, 1.5f, 0.6f}),
                                             box("Corner4", "4", at(0.7f, -1.8f), {0.6f, 1.5f, 0.6f})});
                            return bay;
                        }()})}},
                 {{"id", "signs0"},
                  {"name", "Signs0"},
                  {"children", json::array({sign("Limit50", "Sign50", at(40, -7)),
                                            sign("Stop", "SignStop", at(107, 18))})}},
                 {{"id", "signs1"},
                  {"name", "Signs1"},
                  {"children", json::array({sign("Again50", "Sign50", at(40.5f, -7))})}},
                 {{"name", "Manager"},
                  {"components", json::array({{{"type", "MyGameManager"},
                                               {"fields",
                                                {{"cars", cars},
                                                 {"SpawnPoint", {"#spawn0", "#spawn1"}},
                                                 {"Levels", {"#level0", "#level1"}},
                                                 {"TrafficSigns", {"#signs0", "#signs1"}}}}}})}},
             })},
            {"prefabs",
             json::array({{{"id", "car"},
                           {"name", "Car18"},
                           {"children",
                            json::array({{{"name", "Body"},
                                          {"position", at(0, 0, 0.6f)},
                                          {"components",
                                           json::array({{{"type", "BoxCollider"},
                                                         {"fields", {{"size", {1.7, 0.7, 3.9}}}}}})}}})}}})}};
    }

    // Where in `scene` the object of this path from the root is, as JSON.
    json& object(const std::vector<std::string>& names) {
        json* list = &scene["objects"];
        json* found = nullptr;
        for (const std::string& name : names) {
            found = nullptr;
            // The search does not stop at a match, so among siblings of the same name the last one
            // is returned.
            for (json& o : *list)
                if (o.value("name", "") == name) found = &o;
            // A mistyped path ends the test with an exception; nothing is added to the scene by
            // accident.
            if (!found) throw std::runtime_error("no object " + name);
            // Comparing addresses, not text, finds the last step even if a name occurs twice in
            // the path. Only the objects before it need children.
            if (&name != &names.back()) list = &found->at("children");
        }
        return *found;
    }

    // The JSON goes through text, parser and scene builder on each call, so the checks see
    // whatever the test has just edited. A parse or build failure comes back as a single prefixed
    // entry, which fails the caller's matcher and shows the reason.
    std::vector<std::string> check() {
        ParseResult parsed = parseSceneText(scene.dump(), "town.json", runtime.types());
        if (!parsed.document) return {"parse: " + parsed.error};
        std::string error;
        std::unique_ptr<Scene> built = buildScene(runtime, *parsed.document, 1, error);
        if (!built) return {"build: " + error};
        return builder::checkLessons(*built);
    }

    // Must stay declared before `runtime`, which is bound to it: members are initialised in
    // declaration order.
    Engine engine;
    Runtime& runtime = engine.runtime();
    json scene;
};

// The baseline for the rest: because the unedited town gives no findings, a finding in another
// test comes from that test's own edit.
TEST_F(LessonChecks, ATownWhoseLessonsKeepEveryRulePasses) {
    EXPECT_THAT(check(), IsEmpty());
}

// A zone the road rules would never read: misspelt, in the wrong case, a limit the table
// lacks, or an untagged zone with a name no rule knows.
TEST_F(LessonChecks, AZoneNoRuleReadsIsNamed) {
    struct Case {
        const char* tag;
        const char* name;
        const char* says;
    };
    // With a real tag the finding is about the tag, whatever the name; the two "Untagged" cases
    // are judged by name, where "Oat" differs from "OAT" only in case.
    const Case cases[] = {
        {"Stpo", "StopLine", "the tag \"Stpo\" (name \"StopLine\") is none that the road rules read"},
        {"stop", "StopLine", "the tag \"stop\" is not \"Stop\": the road rules match it exactly"},
        {"90", "Limit",
         "the tag \"90\" is no speed limit of the rule table, which knows 30, 40, 50, 60, 70, 80, 100"},
        {"Untagged", "Oat", "the zone's name \"Oat\" is not \"OAT\""},
        {"Untagged", "Somewhere",
         "the zone has no tag, and its name \"Somewhere\" is none that the road rules read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        json& zone = object({"Level0", "Zones", "StopLine"});
        zone["tag"] = c.tag;
        zone["name"] = c.name;
        // ElementsAre with one matcher also demands that nothing else is reported, so a single bad
        // zone must not set off further findings.
        EXPECT_THAT(check(),
                    ElementsAre(AllOf(HasSubstr("lesson 0: /Level0/Zones/" + std::string(c.name) + ": "),
                                      HasSubstr(c.says))));
        // The name has to go back as well as the tag, or the next round's lookup of "StopLine"
        // would throw.
        zone["tag"] = "Stop";
        zone["name"] = "StopLine";
    }
}

TEST_F(LessonChecks, ARouteThatCannotBeDrivenIsNamedByItsLeg) {
    {
        SCOPED_TRACE("the car starts facing the wrong way");
        // Only the heading is wrong: the point still lies on East's line, and West, which does run
        // this way, is 6 m off at z 3.
        object({"SpawnPoint0"})["rotation"] = yaw(270);
        EXPECT_THAT(check(),
                    ElementsAre("lesson 0: /SpawnPoint0: the spawn point stands in no lane of the road "
                                "network, turned along it"));
        object({"SpawnPoint0"})["rotation"] = yaw(90);
    }
    {
        SCOPED_TRACE("the checkpoints in the wrong order: nothing leads back from the street north");
        json& route = object({"Level0", "Route"});
        // Checkpoints are counted from 0, so cp0 is now checkpoint 1. The first leg still works,
        // since East leads into North, but North has no next lane to bring the car back to cp0.
        route["components"][0]["fields"]["CP"] = {"#cp1", "#cp0"};
        EXPECT_THAT(check(),
                    ElementsAre("lesson 0: /Level0/Checkpoints/cp0: checkpoint 1 cannot be reached on "
                                "the road network from /Level0/Checkpoints/cp1"));
        route["components"][0]["fields"]["CP"] = {"#cp0", "#cp1"};
    }
    {
        SCOPED_TRACE("the bay stands in the street's lane");
        // x 103 is exactly the line of the North lane.
        object({"Level0", "ParkingBay"})["position"] = at(103, 80, 1.5f);
        EXPECT_THAT(check(), ElementsAre("lesson 0: /Level0/ParkingBay: the parking bay stands in a running "
                                         "lane; a bay lies beside the lanes"));
    }
    {
        SCOPED_TRACE("the bay lies in a field");
        // This is 47 m east of the North lane, so the bay is beside no road at all.
        object({"Level0", "ParkingBay"})["position"] = at(150, 80, 1.5f);
        EXPECT_THAT(
            check(),
            ElementsAre("lesson 0: /Level0/ParkingBay: the parking bay lies on no lane of the road network"));
    }
}

// Signs of every group up to a lesson stand together in that lesson; two different faces
// at one spot are named for the first lesson that shows both. The same face twice is a
// repeat, not a contradiction.
TEST_F(LessonChecks, TwoDifferentSignsAtOneSpotAreNamedForTheFirstLessonShowingBoth) {
    // The two signs stand at x 40 and 40.5. As written both show Sign50, so they pass as a repeat;
    // changing this one's face makes them clash.
    object({"Signs1", "Again50"})["components"][0]["fields"]["materials"] = {"material:Sign30"};
    EXPECT_THAT(check(),
                ElementsAre("lesson 1: /Signs0/Limit50 (signs/round Sign50) and /Signs1/Again50 "
                            "(signs/round Sign30) stand 0.5 m apart: two different signs at one spot"));
    // The faces still differ here, so it is the distance alone that clears the finding.
    object({"Signs1", "Again50"})["position"] = at(40, -5);
    EXPECT_THAT(check(), IsEmpty()) << "2 m along the kerb is another spot";
}

// The angle-parking corners are judged by the driven car's own body parked in the middle
// of the bay: a corner beyond its reach could never be counted.
TEST_F(LessonChecks, AngleParkingCornersMustBeWithinTheCarsReach) {
    // The moved zone begins at 0.9 across and 2.1 along, just past the car body's 0.85 and 1.95.
    object({"Level1", "AngleParking", "Corner2"})["position"] = at(1.2f, 2.4f);
    EXPECT_THAT(check(),
                ElementsAre(AllOf(HasSubstr("lesson 1: /Level1/AngleParking/Corner2: a car parked in "
                                            "the bay does not reach this corner zone"))));
    // Corner2 goes back first, so that the next check has only the missing tag to report on.
    object({"Level1", "AngleParking", "Corner2"})["position"] = at(0.7f, 1.8f);
    object({"Level1", "AngleParking", "Corner4"})["tag"] = "5";
    // Contains, unlike ElementsAre, leaves room for other findings next to the missing "4", since
    // the zone is still there with the tag "5".
    EXPECT_THAT(check(),
                ::testing::Contains("lesson 1: /Level1/AngleParking has no corner zone tagged \"4\""));
}

}  // namespace
}  // namespace kerbside::testing

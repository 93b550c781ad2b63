// The scene builder's checks, worked out from the field declarations of the types a
// scene uses: a small scene that keeps every limit passes, and each broken limit is
// named with the object, the component and the field.

#include "scene_checks.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

using builder::Json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// A component with a different limit on almost every field, so one scene can break each limit
// separately. The scene built below leaves out `note` and `spare` and still passes, so neither has
// to be filled in.
class Lessons : public Component {
  public:
    static constexpr const char* kTypeName = "Lessons";
    static void reflect(TypeBuilder<Lessons>& t) {
        t.field("note", &Lessons::note);
        t.requireReferences();
        t.field("banner", &Lessons::banner);
        t.field("spare", &Lessons::spare).optional();
        // Entry i must be the object named i + 1: "#b2" in entry 0 is named "2" and is reported as
        // needing "1".
        t.field("buttons", &Lessons::buttons).count(2).namedFrom(1);
        t.field("groups", &Lessons::groups);
        // The length and the values are judged separately. With one group only index 0 is valid,
        // so {0, 3, -1} gives three messages: one for the length, one for 3 and one for -1.
        t.field("whichGroup", &Lessons::whichGroup).count(2, "one per lesson").indexes("groups", "group");
        // The expected length is that of `buttons` in the same component, where a null entry still
        // counts.
        t.field("titles", &Lessons::titles).countOf("buttons", "a title per button");
        t.field("speed", &Lessons::speed).range(0, 130);
    }
    std::string note;
    Handle<SceneObject> banner;
    Handle<SceneObject> spare;
    std::vector<Handle<SceneObject>> buttons;
    std::vector<Handle<SceneObject>> groups;
    std::vector<int> whichGroup;
    std::vector<std::string> titles;
    float speed = 50;
};

class SceneChecks : public ::testing::Test {
  protected:
    // The checks read the field declarations from the runtime's type registry, so both types must
    // be there before a scene is checked.
    SceneChecks() {
        runtime.types().ensure<Lessons>();
        runtime.types().ensure<Button>();
    }

    // The id is what "#b1" style references use; the name is what messages and the button naming
    // rule use.
    Json object(const std::string& id, const std::string& name = "") {
        return {{"id", id}, {"name", name.empty() ? id : name}};
    }
    // A scene whose Lessons keeps every limit, beside a bound button.
    Json scene() {
        Json lessons = {{"type", "Lessons"},
                        {"fields",
                         {{"banner", "#banner"},
                          {"buttons", {"#b1", "#b2"}},
                          {"groups", {"#g0"}},
                          {"whichGroup", {0, 0}},
                          {"titles", {"One", "Two"}},
                          {"speed", 30}}}};
        Json controller = object("manager", "Manager");
        controller["components"] = Json::array({lessons});
        Json press = object("press", "Press");
        press["components"] = Json::array(
            {{{"type", "Button"},
              {"fields", {{"onClick", Json::array({{{"target", "#banner"}, {"show", true}}})}}}}});
        // The order matters: the tests reach the manager as objects[4] and the press button as
        // objects[5].
        return {{"format", "kerbside-scene/1"},
                {"objects", Json::array({object("banner"), object("b1", "1"), object("b2", "2"), object("g0"),
                                         controller, press})}};
    }
    // Returns a reference into `s`, so edits change that scene. Don't hold it across adding or
    // removing objects.
    Json& fields(Json& s) { return s["objects"][4]["components"][0]["fields"]; }
    std::vector<std::string> check(const Json& s, const std::vector<std::string>& controllers = {"Lessons"}) {
        return builder::checkScene(s, controllers, runtime.types());
    }

    // Must stay declared before `runtime`, which is bound from it.
    Engine engine;
    Runtime& runtime = engine.runtime();
};

TEST_F(SceneChecks, ASceneThatKeepsEveryLimitPasses) {
    EXPECT_THAT(check(scene()), IsEmpty());
}

TEST_F(SceneChecks, EveryBrokenLimitIsNamed) {
    Json s = scene();
    Json& f = fields(s);
    f.erase("banner");
    // Two faults at once: the wrong object in entry 0 and nothing in entry 1, which is reported as
    // empty but not as misnamed.
    f["buttons"] = {"#b2", nullptr};
    f["whichGroup"] = {0, 3, -1};
    f["titles"] = {"One"};
    f["speed"] = 200;
    s["objects"][5]["components"][0]["fields"]["onClick"] = Json::array();
    // The match is exact apart from order, so an extra message fails the test too.
    EXPECT_THAT(check(s),
                UnorderedElementsAre(
                    "/Manager: Lessons.banner is not filled in", "/Manager: Lessons.buttons[1] is empty",
                    "/Manager: Lessons.buttons[0] is the object \"2\", which must be named \"1\"",
                    "/Manager: Lessons.whichGroup has 3 entries, not 2",
                    "/Manager: Lessons.whichGroup[1] is group 3, but groups has 1 entries",
                    "/Manager: Lessons.whichGroup[2] is group -1, but groups has 1 entries",
                    "/Manager: Lessons.titles has 1 entries, not 2",
                    "/Manager: Lessons.speed is 200, outside 0 to 130",
                    "/Press: Button.onClick has no binding: the widget would do nothing"));
}

TEST_F(SceneChecks, EmptyArraysAndEntries) {
    Json s = scene();
    // `groups` declares no count, yet an empty array is still reported. The empty `whichGroup` is
    // reported only through its count.
    fields(s)["groups"] = Json::array();
    fields(s)["whichGroup"] = Json::array();
    fields(s)["titles"] = {"One", ""};
    EXPECT_THAT(check(s), UnorderedElementsAre("/Manager: Lessons.groups is an empty array",
                                               "/Manager: Lessons.whichGroup has 0 entries, not 2",
                                               "/Manager: Lessons.titles[1] is empty"));
}

TEST_F(SceneChecks, ControllersAreExactlyOne) {
    Json s = scene();
    s["objects"].push_back(s["objects"][4]);
    // The copy lands at index 6, after the six original objects, and gets its own id so that only
    // the component count is wrong.
    s["objects"][6]["id"] = "second";
    EXPECT_THAT(check(s), ElementsAre("the scene holds 2 Lessons components, not one"));
    // Button is registered and occurs once in the scene, so only Nope is reported.
    EXPECT_THAT(
        check(scene(), {"Lessons", "Button", "Nope"}),
        ElementsAre("\"controllers\" names the component type Nope, which the game does not register"));
    Json none = scene();
    none["objects"].erase(4);
    EXPECT_THAT(check(none), ElementsAre("the scene holds 0 Lessons components, not one"));
}

}  // namespace
}  // namespace kerbside::testing

// Bindings in scene files: both shapes load and work, bad ones refuse the scene with
// the place, and they survive a round trip and a clone.

#include "engine/scene/scene_loader.h"
#include "ui_fixture.h"

namespace kerbside::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Feeds JSON bindings through the scene loader as a button's onClick list and checks what comes
// out. The load helper builds a small scene text around the bindings, parses it, loads the
// document into the runtime and returns the error text, with "" for success. Tests of good
// bindings then press the button and read the journal that Controller's operations write to, write
// the field back to JSON, or clone the canvas. Tests of bad ones compare the returned message. The
// button can be fetched only after a load that returned "", since before that the scene does not
// hold it.
class BindingCodecTest : public HeadlessTest {
  protected:
    // The scene text names Controller and the parser works from runtime.types(), so the type is
    // registered before a test can call load.
    BindingCodecTest() { runtime.types().ensure<Controller>(); }

    // The scene with `bindings` (JSON text) as the button's onClick; "" when it loads,
    // else the loader's message.
    std::string load(const std::string& bindings) {
        // The bindings are spliced in unquoted, so they must be one complete JSON value, brackets
        // included. The tail after them closes, in order, fields, the Button, its components, the
        // button object, the canvas's children, the canvas, the objects list and the root.
        // PauseWindow starts inactive so that a "show" binding has a visible effect.
        const std::string text = R"({"format": "kerbside-scene/1", "objects": [
            {"id": "manager", "name": "Manager", "components": [{"type": "Controller"}]},
            {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"id": "window", "name": "PauseWindow", "active": false},
                {"id": "pause", "name": "PauseButton", "components": [
                    {"type": "RectTransform"}, {"type": "Image"},
                    {"type": "Button", "fields": {"onClick": )" +
                                 bindings + R"(}}]}]}]})";
        // The name given here is the one error messages begin with; BadBindingTest looks for
        // "menu.json: ".
        ParseResult parsed = parseSceneText(text, "menu.json", runtime.types());
        // Parsing and loading can both refuse the scene. Their messages come back the same way, so
        // a test need not know which stage found the fault.
        if (!parsed.document) return parsed.error;
        std::string error;
        if (!runtime.scenes().loadDocument(*parsed.document, 0, error)) return error;
        return "";
    }
    // Neither lookup is checked for null, which is why the tests put an ASSERT on load's result
    // before they call this.
    Button& pauseButton() { return *runtime.scenes().find("/Canvas/PauseButton")->getComponent<Button>(); }
};

TEST_F(BindingCodecTest, BothShapesLoadAndRun) {
    // One show binding, then calls with an int, a float, a string and no argument, so each kind of
    // "arg" goes through the loader once.
    ASSERT_EQ(load(R"([
        {"target": "#window", "show": true},
        {"target": "#manager", "component": "Controller", "operation": "Count", "arg": 7},
        {"target": "#manager", "component": "Controller", "operation": "Value", "arg": 0.25},
        {"target": "#manager", "component": "Controller", "operation": "Say", "arg": "hi"},
        {"target": "#manager", "component": "Controller", "operation": "Note"}])"),
              "");
    pauseButton().press();
    // Five bindings leave four entries: the show binding acts on the window directly and writes
    // nothing to the journal.
    EXPECT_THAT(journal(), ElementsAre("Count 7", "Value 0.25", "Say hi", "Note"));
    EXPECT_TRUE(runtime.scenes().find("/Canvas/PauseWindow")->activeSelf());
}

TEST_F(BindingCodecTest, WriteGivesBackTheShapesTheFileUses) {
    ASSERT_EQ(load(R"([{"target": "#window", "show": false},
                       {"target": "#manager", "component": "Controller", "operation": "Count", "arg": 7}])"),
              "");
    // Goes through the reflected field, found by name on the component's type info, and not
    // through the onClick member.
    const nlohmann::json written = pauseButton().typeInfo().field("onClick")->write(pauseButton());
    // The targets went in as ids and come back as scene paths: "#window" is written as
    // "/Canvas/PauseWindow". Comparing parsed JSON makes key order and spacing irrelevant.
    EXPECT_EQ(written, nlohmann::json::parse(R"([
        {"target": "/Canvas/PauseWindow", "show": false},
        {"target": "/Manager", "component": "Controller", "operation": "Count", "arg": 7}])"));
}

TEST_F(BindingCodecTest, ACloneBindsToItsOwnCopyOfATargetInsideTheClonedTree) {
    ASSERT_EQ(load(R"([{"target": "#window", "show": true}])"), "");
    SceneObject& canvas = *runtime.scenes().find("/Canvas");
    // The canvas is cloned whole, so the copy holds both the button and the window its binding
    // points at.
    SceneObject& copy = runtime.instantiate(canvas);
    // Searching from the copy's own transform reaches the cloned button; the path
    // "/Canvas/PauseButton" would lead to the original.
    copy.transform().find("PauseButton")->gameObject().getComponent<Button>()->press();
    EXPECT_TRUE(copy.transform().find("PauseWindow")->gameObject().activeSelf());
    // Had the cloned binding kept its old target, this window would have been shown and the copy's
    // left hidden.
    EXPECT_FALSE(runtime.scenes().find("/Canvas/PauseWindow", true)->activeSelf());
}

// One refused binding: json goes into the list as it stands, and message is a part of the error
// expected for it. name becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct BadBinding {
    const char* name;
    const char* json;
    const char* message;
};

// Takes load from the fixture and the case from the parameter interface, so each case gets a fresh
// runtime.
class BadBindingTest : public BindingCodecTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindingTest, RefusesTheSceneNamingTheButtonAndTheBinding) {
    // A good binding is placed first so that the bad one has index 1. For NotAnObject the list
    // becomes [{"target": "#window", "show": true}, "#window"]. An error that always named the
    // first entry would then fail the check for onClick[1].
    const std::string error =
        load(std::string("[{\"target\": \"#window\", \"show\": true}, ") + GetParam().json + "]");
    // The place is built up from the file, the object's path, the component's field and the index
    // in the list.
    EXPECT_THAT(error, HasSubstr("menu.json: /Canvas/PauseButton: Button.onClick[1]: "));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// The cases run from the binding's shape, through its keys, to whether the target, component and
// operation exist, and last to the argument. Some show how strict the reading is: 1 does not pass
// for true, 0.5 is not rounded for an int parameter, and 3000000000 is refused because it is above
// 2147483647, the largest 32-bit int. A misspelt "show" is reported as an unknown key, so the
// message points at the typing error itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBindingTest,
    ::testing::Values(
        BadBinding{"NotAnObject", R"("#window")", "a binding must be a JSON object"},
        BadBinding{"NoTarget", R"({"show": true})", "needs a \"target\""},
        BadBinding{"UnknownTarget", R"({"target": "#ghost", "show": true})",
                   "no object has the id \"ghost\""},
        BadBinding{"MisspeltKey", R"({"target": "#window", "shwo": true})", "unknown binding key \"shwo\""},
        BadBinding{"ShowNotBool", R"({"target": "#window", "show": 1})", "\"show\" must be true or false"},
        BadBinding{"ShowWithCall", R"({"target": "#window", "show": true, "operation": "Note"})",
                   "a show/hide binding takes no"},
        BadBinding{"NoOperation", R"({"target": "#manager", "component": "Controller"})",
                   "needs \"operation\""},
        BadBinding{"UnknownType", R"({"target": "#manager", "component": "Nope", "operation": "Note"})",
                   "there is no component type \"Nope\""},
        BadBinding{"TargetLacksComponent",
                   R"({"target": "#window", "component": "Controller", "operation": "Note"})",
                   "/Canvas/PauseWindow has no Controller component"},
        BadBinding{"UnknownOperation",
                   R"({"target": "#manager", "component": "Controller", "operation": "Nope"})",
                   "Controller has no operation \"Nope\""},
        BadBinding{"ArgDoesNotSuit",
                   R"({"target": "#manager", "component": "Controller", "operation": "Count", "arg": 0.5})",
                   "takes an int, not a float"},
        BadBinding{
            "ArgOutOfRange",
            R"({"target": "#manager", "component": "Controller", "operation": "Count", "arg": 3000000000})",
            "out of the range of an int"},
        BadBinding{"ArgNotAValue",
                   R"({"target": "#manager", "component": "Controller", "operation": "Say", "arg": [1]})",
                   "\"arg\" must be an int, a float or a string"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kerbside::testing

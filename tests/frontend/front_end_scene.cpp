/*
 * Builds the front-end test scene as JSON and gives the fixture its means to load and play it.
 * Small helpers make objects, components and button calls; menuFields() and introFields() then
 * write references such as "#page3", and menuObjects(), introObjects() and the roots in
 * frontEndScene() must supply an object for each. load() turns the result into text and sends it
 * through the scene parser, which needs the types the constructor registered. After each test
 * TearDown() searches the log for references that led nowhere, so a field and its object must be
 * added together.
 */
#include "front_end_scene.h"

#include "engine/audio/audio_system.h"
#include "engine/scene/scene_loader.h"
#include "frontend/register_frontend.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;

// A list written as one braced element ({component(...)}) is that element itself for some
// compilers and a one-element array for others; either way the scene gets an array.
json asList(json items) {
    // What goes into these lists are JSON objects, so an array here can only be the list itself.
    // An empty array passes through unchanged.
    return items.is_array() ? items : json::array({std::move(items)});
}

// The id serves as the name too, and "#id" is how fields and calls refer to the object.
json object(const std::string& id, bool active = true, json components = json::array(),
            json children = json::array()) {
    return {{"id", id},
            {"name", id},
            {"active", active},
            {"components", asList(std::move(components))},
            {"children", asList(std::move(children))}};
}

// Callers with nothing to set pass json::object(), because a default-made json is null and not an
// empty set of fields.
json component(const std::string& type, json fields, bool enabled = true) {
    return {{"type", type}, {"enabled", enabled}, {"fields", fields}};
}

// One entry of an event list such as onClick: the object to find, the component on it and the
// operation to run. The "#" is added here, so target is a bare id.
json call(const std::string& target, const std::string& type, const std::string& op) {
    return {{"target", "#" + target}, {"component", type}, {"operation", op}};
}

// Every such button calls the MainMenu component on the object "menu", so that id must stay as
// frontEndScene() writes it.
json menuButton(const std::string& id, const std::string& op, bool active = true, bool interactable = true) {
    return object(
        id, active,
        {component("Button", {{"interactable", interactable}, {"onClick", {call("menu", "MainMenu", op)}}})});
}

// A level button is named by its level number.
json levelButton(int level) {
    json button = menuButton("level" + std::to_string(level), "LevelValueFunc");
    // Only the name changes: level 7 is named "7", while its id stays "level7" for references and
    // for press().
    button["name"] = std::to_string(level);
    return button;
}

json text(const std::string& id, const std::string& words, bool active = true, int fontSize = 30) {
    return object(id, active, {component("Text", {{"text", words}, {"fontSize", fontSize}})});
}

// With playOnAwake off, loading the scene starts none of these sources. The clip field is left out
// when no clip is named.
json silentSource(const std::string& id, const std::string& clip = "", double volume = 1) {
    json fields = {{"playOnAwake", false}, {"volume", volume}};
    if (!clip.empty()) fields["clip"] = "clip:" + clip;
    return object(id, true, {component("AudioSource", fields)});
}

// Each name in this list and the next two serves both as a MainMenu field and as the id of the
// object it points to. The spelling must therefore match the field exactly, odd ones included.
const char* const kWindows[] = {"MainMenuWindow", "GarageWindow",   "SocialWindow", "SettingWindow",
                                "ControlsWindow", "GraphicsWindow", "PedaluWindow", "SoundWindow",
                                "languageWindow", "ModeWindow",     "LevelWindow",  "DailyrewardWindow",
                                "FreeCashWindow", "ExitWindow"};
const char* const kDisplays[] = {"MDollarText",  "MGoldText",    "GDollarText",  "GGoldText",   "LDollarText",
                                 "LGoldText",    "MMDollarText", "MMGoldText",   "SDollarText", "SGoldText",
                                 "FCDollarText", "FCGoldText",   "DRDollarText", "DRGoldText"};
const char* const kMarks[] = {"highQualityLight",
                              "MediumQualityLight",
                              "LowQualityLight",
                              "SteeringSelected",
                              "ButtonSelected",
                              "TiltSelected",
                              "LHS",
                              "RHS",
                              "sfxonlight",
                              "sfxofflight",
                              "AutoLight",
                              "SemiAutoLight",
                              "englishLight",
                              "chineseLigth",
                              "frenchLight",
                              "spanishLight",
                              "GermanLight",
                              "JapanLight"};
// The languages with a text list of their own. English has none here: its words are the starting
// texts of the desc objects, "Lesson 0" to "Lesson 39".
const char* const kLanguages[] = {"Chinese", "French", "Spanish", "German", "Japensese"};

json menuFields() {
    json f;
    f["Cars"] = "#Cars";
    f["carpower"] = 0.7;
    f["carspeed"] = 0.8;
    f["carhandling"] = 0.6;
    f["SSlider"] = "#SSlider";
    for (const char* mark : kMarks) f[mark] = std::string("#") + mark;
    f["RuleDefine"] = "#RuleDefine";
    f["NextButtoninRuleDefine"] = "#NextButtoninRuleDefine";
    json pages = json::array(), buttons = json::array(), locks = json::array(), descriptions = json::array();
    for (int i = 0; i < 40; ++i) {
        pages.push_back("#page" + std::to_string(i));
        descriptions.push_back("#desc" + std::to_string(i));
    }
    // These two arrays start at level 1, so index and level differ by one: entry 0 holds "#level1"
    // and "#lock0", entry 38 holds "#level39" and "#lock38". Level 0 has a button in the scene but
    // no entry and no lock.
    for (int k = 1; k < 40; ++k) {
        buttons.push_back("#level" + std::to_string(k));
        locks.push_back("#lock" + std::to_string(k - 1));
    }
    f["whichruledefine"] = pages;
    f["LevelButtons"] = buttons;
    f["LevelLocks"] = locks;
    f["Descriptions"] = descriptions;
    for (const char* display : kDisplays) f[display] = std::string("#") + display;
    f["LoadingImage"] = "#LoadingImage";
    for (const char* window : kWindows) f[window] = std::string("#") + window;
    for (int day = 0; day < 7; ++day) {
        const std::string d = std::to_string(day);
        f["ClaimButton" + d] = "#ClaimButton" + d;
        f["Claim" + d] = "#Claim" + d;
        f["Claimed" + d] = "#Claimed" + d;
    }
    for (const char* language : kLanguages) {
        json texts = json::array();
        // Each text carries its language and index, as in "French 12", so a test can tell which
        // entry was shown.
        for (int i = 0; i < 40; ++i) texts.push_back(std::string(language) + " " + std::to_string(i));
        f[language] = texts;
    }
    // This is not the source the intro uses: its own Music field points to "#music".
    f["Music"] = "#menuMusic";
    f["EffectPlayer"] = "#EffectPlayer";
    f["Swoosh"] = "clip:swoosh";
    f["BaloonPop"] = "clip:pop";
    f["Next"] = "clip:next";
    f["PRivacy"] = "#PRivacy";
    f["LangugaePanel"] = "#LangugaePanel";
    f["CheckInternet"] = "#CheckInternet";
    f["carbrakelights"] = {"material:BrakeA", "material:BrakeB"};
    return f;
}

// Supplies the objects menuFields() refers to, except Cars, menuMusic and EffectPlayer, which
// frontEndScene() adds as roots.
json menuObjects() {
    json ui = json::array();
    // Only the main menu window starts open.
    for (const char* window : kWindows) ui.push_back(object(window, std::string(window) == "MainMenuWindow"));
    for (const char* display : kDisplays) ui.push_back(text(display, "0"));
    // The scene marks English and nothing else.
    for (const char* mark : kMarks) ui.push_back(object(mark, std::string(mark) == "englishLight"));

    json pages = json::array();
    for (int i = 0; i < 40; ++i) pages.push_back(object("page" + std::to_string(i), false));
    // The button sits beside the pages inside RuleDefine and starts hidden like them, so both it
    // and its parent must be activated before a player could see it.
    pages.push_back(menuButton("NextButtoninRuleDefine", "LoadLevel", false));
    ui.push_back(object("RuleDefine", false, json::array(), pages));

    json levels = json::array();
    for (int i = 0; i < 40; ++i) levels.push_back(levelButton(i));
    // One lock fewer than there are buttons: lock k belongs to level k + 1.
    for (int k = 0; k < 39; ++k) levels.push_back(object("lock" + std::to_string(k)));
    // Runs the same handler as the level buttons, but its name is a word and not a number.
    levels.push_back(menuButton("Seven", "LevelValueFunc"));
    ui.push_back(object("levelList", true, json::array(), levels));

    json days = json::array();
    for (int day = 0; day < 7; ++day) {
        const std::string d = std::to_string(day);
        // Only day 0 starts open to claim. Each day has its own operation, Claim0Func to
        // Claim6Func, and starts with the Claim label shown and the Claimed label hidden.
        days.push_back(menuButton("ClaimButton" + d, "Claim" + d + "Func", true, day == 0));
        days.push_back(text("Claim" + d, "Claim"));
        days.push_back(text("Claimed" + d, "Claimed", false));
    }
    ui.push_back(object("dailyTiles", true, json::array(), days));

    json descriptions = json::array();
    for (int i = 0; i < 40; ++i)
        descriptions.push_back(text("desc" + std::to_string(i), "Lesson " + std::to_string(i)));
    ui.push_back(object("descriptions", true, json::array(), descriptions));

    // Any change of the slider's value, from 0 to 1, is passed on to SensitivityValue.
    ui.push_back(
        object("SSlider", true,
               {component("Slider", {{"minValue", 0},
                                     {"maxValue", 1},
                                     {"onValueChanged", {call("menu", "MainMenu", "SensitivityValue")}}})}));
    for (const char* id : {"LoadingImage", "PRivacy", "LangugaePanel", "CheckInternet"})
        ui.push_back(object(id, false));
    return ui;
}

// Some of these targets lie outside introObjects(): the cameras, audio sources and menu are roots,
// and Headline and SecondScript belong to the menu's UI. ActionCamera and MovieCam name the same
// object.
json introFields() {
    return {{"clipplayer", "#clipplayer"},
            {"startsound", "clip:engine"},
            {"StartWindow", "#StartWindow"},
            {"CompanyWindow", "#CompanyWindow"},
            {"Splash", "#Splash"},
            {"description", "#description"},
            {"Music", "#music"},
            {"ActionCamera", "#MovieCam"},
            {"fadingobj", "#fade"},
            {"cinematicEffect", "#cinematicEffect"},
            {"MovieCam", "#MovieCam"},
            {"MainCamera", "#MainCamera"},
            {"NewUIPArent", "#NewUIPArent"},
            {"Headline", "#Headline"},
            {"SecondScript", "#SecondScript"},
            {"mmobj", "#menu"},
            {"EngineProgessbar", "#EngineProgessbar"},
            {"Name", "#Name"},
            {"Error", "#Error"},
            {"Nameobj", "#Nameobj"},
            {"EngineButton", "#EngineButton"}};
}

// These objects exist only in a scene with the intro. After loadMenuOnly() there is no
// TapToContinue or EngineButton, and press() on either throws.
json introObjects() {
    const json rect = component(
        "RectTransform", {{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {200, 100}}});
    // The children of StartWindow. The Name field is nested in Nameobj, so hiding that object
    // hides the input with it.
    json start = json::array({
        object("EngineButton", true,
               {rect, component("Image", json::object()),
                component("Button", {{"onClick", {call("intro", "Tempgarage", "EngineStar")}}})}),
        object("EngineProgessbar", true, {component("Image", {{"fillAmount", 0}})}),
        object("Nameobj", true, json::array(),
               {object("Name", true, {component("InputField", json::object())})}),
        object("Error", false),
    });
    return json::array({
        object("StartWindow", true, json::array(), start),
        object("CompanyWindow", false),
        object("Splash", false),
        object("description", false),
        object("fade", true, {component("Image", {{"color", {0, 0, 0, 1}}})}),
        object("TapToContinue", true,
               {component("Button", {{"onClick", {call("intro", "Tempgarage", "TapTocontinue")}}})}),
    });
}

}  // namespace

// The intro comes before the menu among the roots. Without it the scene is put in the state the
// intro would otherwise lead to: menu UI active and main camera on.
json frontEndScene(const FrontEndOptions& options) {
    json roots = json::array();
    if (options.withIntro) roots.push_back(object("intro", true, {component("Tempgarage", introFields())}));
    roots.push_back(object("menu", true, {component("MainMenu", menuFields())}));
    roots.push_back(object("Cars", false));
    // The camera path runs for 10 seconds, from x 0 to x 10 with a quarter turn. The animation
    // component starts disabled, so the path waits until something enables it, while the Camera
    // beside it is on.
    roots.push_back(
        object("MovieCam", true,
               {component("KeyframeAnimation",
                          {{"keyframes",
                            {{{"time", 0}, {"position", {0, 1, -5}}, {"rotation", {0, 0, 0}}},
                             {{"time", 10}, {"position", {10, 1, -5}}, {"rotation", {0, 90, 0}}}}}},
                          false),
                component("Camera", json::object())}));
    roots.push_back(object("cinematicEffect"));
    // With the intro this camera starts disabled, which leaves MovieCam's as the one in use.
    roots.push_back(object("MainCamera", true, {component("Camera", json::object(), !options.withIntro)}));
    roots.push_back(silentSource("clipplayer"));
    roots.push_back(silentSource("music", "music", 0.2));
    roots.push_back(silentSource("menuMusic", "menuMusic"));
    roots.push_back(silentSource("EffectPlayer"));

    json ui = json::array({object("Headline", true, {component("RectTransform", json::object())}),
                           object("SecondScript", false)});
    for (auto& o : menuObjects()) ui.push_back(o);
    json canvasChildren = options.withIntro ? introObjects() : json::array();
    // The whole menu UI hangs under this object, which is inactive while the intro is present.
    // shown() reads an object's own flag, so MainMenuWindow counts as shown even while this parent
    // hides it.
    canvasChildren.push_back(object("NewUIPArent", !options.withIntro, json::array(), ui));
    roots.push_back(object("Canvas", true, {component("Canvas", json::object())}, canvasChildren));
    return {{"format", "kerbside-scene/1"}, {"name", "FrontEnd"}, {"objects", roots}};
}

FrontEndTest::FrontEndTest() {
    registerFrontendTypes(runtime.types());
}

// Each matching line is reported as its own failure and the loop goes on, so one run lists them
// all. A test that breaks the scene on purpose must clear sceneComplete before it ends.
void FrontEndTest::TearDown() {
    if (!sceneComplete) return;
    for (const LogEntry& line : runtime.log().captured())
        if (line.text.find("refers to nothing") != std::string::npos ||
            line.text.find("is beyond the array") != std::string::npos)
            ADD_FAILURE() << "the code reached for a reference the test scene has: " << line.text;
}

// Preferences and clock belong to the runtime and not to the scene, so a second call acts as a
// return to the menu with the saved progress kept. A scene that cannot be parsed or loaded throws,
// which fails the test with the loader's message.
void FrontEndTest::load(const FrontEndOptions& options) {
    ParseResult parsed = parseSceneText(frontEndScene(options).dump(), "frontend-test.json", runtime.types());
    if (!parsed.document) throw std::runtime_error(parsed.error);
    std::string error;
    if (!runtime.scenes().loadDocument(*parsed.document, 0, error)) throw std::runtime_error(error);
}

// Looks in the active scene at each call, so after another load() the same id gives the new
// object. References taken before that load must not be used again.
SceneObject& FrontEndTest::object(const std::string& id) {
    SceneObject* found = runtime.activeScene()->findById(id);
    if (!found) throw std::runtime_error("the test scene has no #" + id);
    return *found;
}

// The name is entered before the engine button is pressed. The wait is 2.5 / 0.45 + 12 / 0.45 +
// 0.5, about 32.7 seconds of simulated time, and only then is the tap made.
void FrontEndTest::playIntro() {
    component<InputField>("Name").setText("Ana");
    press("EngineButton");
    simulate(2.5 / 0.45 + 3 * 4 / 0.45 + 0.5);
    press("TapToContinue");
}

// The clip is given without its prefix: sounds("next") counts the clip that the Next field names
// as "clip:next".
std::size_t FrontEndTest::sounds(std::string_view clip) {
    return runtime.service<AudioSystem>().countPlayed(clip);
}

}  // namespace kerbside::testing

/*
 * Turns the reflected field list of MyGameManager into scene JSON and runs it through the scene
 * loader. levelSceneJson walks the fields, makes an object or a template for those that need one,
 * and records a "#id" reference under the field's name; the controller itself, holding those
 * values, is added last. loadLevelScene writes the JSON out as text, parses it, loads it and looks
 * the controller up in the result. LevelTest registers the types and saves the starting keys
 * first, because parsing needs the types and set-up reads the keys.
 */
#include "level/level_scene.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/scene/scene_loader.h"
#include "level/register_level.h"
#include "state/saved_keys.h"

namespace kerbside::testing {

namespace {

using nlohmann::json;

// A list written as one braced element ({component(...)}) is that element itself for some
// compilers and a one-element array for others; either way the scene gets an array.
json asList(json items) {
    return items.is_array() ? items : json::array({std::move(items)});
}

// Id and name are the same string, so a "#id" reference in a field and a lookup by id both lead to
// the object named after that field.
json node(const std::string& id, bool active = true, json components = json::array()) {
    return {{"id", id}, {"name", id}, {"active", active}, {"components", asList(std::move(components))}};
}

json wheel(const std::string& name, float x, float z, bool front) {
    return {
        {"name", name},
        {"position", {x, 0, z}},
        {"components", {{{"type", "VehicleWheel"}, {"fields", {{"isFront", front}, {"isDriven", front}}}}}}};
}

// The root carries the id that the cars field refers to; the body and wheels are children placed
// relative to it. Wheels at x 0.75 either side and z 1.25 front and back give a track of 1.5 and a
// wheelbase of 2.5.
json carTemplate(int car, const LevelSceneOptions& options) {
    json components = {{{"type", "Rigidbody"}, {"fields", {{"mass", 1150}}}},
                       {{"type", "VehicleController"}}};
    for (const std::string& extra : options.carComponents) components.push_back({{"type", extra}});
    json body = {{"name", "Body"},
                 {"position", {0, 0.6, 0}},
                 {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1.7, 0.7, 3.9}}}}}}}};
    json t = node("cars_" + std::to_string(car), true, components);
    t["tag"] = "Player";
    t["children"] = {body, wheel("FrontLeft", -0.75f, 1.25f, true), wheel("FrontRight", 0.75f, 1.25f, true),
                     wheel("RearLeft", -0.75f, -1.25f, false), wheel("RearRight", 0.75f, -1.25f, false)};
    return t;
}

// Sizes of the object lists, and which of them the scene builds hidden (the set-up or an
// operation shows them).
struct ListShape {
    int size;
    bool active;
};

// Keys must match the reflected field names, since levelSceneJson looks sizes up by name and
// throws for a list that is not here. Sizes of 40 give one entry per level. The traffic and
// pedestrian sizes come from the options and must exceed the highest group number in trafficOn and
// pedestrianOn, or the scene check reports it.
std::map<std::string, ListShape> listShapes(const LevelSceneOptions& o) {
    return {
        {"SpawnPoint", {40, true}},
        {"Levels", {40, false}},
        {"TrafficSigns", {40, false}},
        {"ParkInstruction", {27, false}},
        {"LaneStopper", {6, true}},
        {"Traffics", {o.trafficGroups, false}},
        {"Pedestrians", {o.pedestrianGroups, false}},
        {"PedAtSpot", {o.pedestrianSpots, o.pedestrianSpotsShown}},
        {"damagebars", {3, false}},
        {"english", {2, true}},
        {"chinese", {2, false}},
        {"french", {2, false}},
        {"spanish", {2, false}},
        {"russian", {2, false}},
        {"arabic", {2, false}},
        {"MistakesBars", {6, true}},
        {"DamageStatsother", {4, true}},
    };
}

// Used for lists of Text widgets and lists of strings alike, because the scene check wants a text
// for each widget.
constexpr int kSharedTexts = 3;

// Objects the scene builds hidden: the panels, windows and marks that operations show.
bool startsHidden(const std::string& field) {
    // An object field missing from this list starts hidden, a newly added one included. The list
    // also fixes the marks (steering, left-hand side, high quality, automatic) that remain when a
    // saved value is unknown.
    static const std::vector<std::string> visible = {
        "enginebuttonlight",
        "Black",
        "MistakesObject",
        "DirectionArrow",
        "englishLight",
        "Info",
        "AllTraffic",
        "Gear",
        "LHS",
        "sfxonlight",
        "SteeringSelected",
        "highQualityLight",
        "AutoLight",
    };
    return std::find(visible.begin(), visible.end(), field) == visible.end();
}

json componentObject(const std::string& field, const std::string& type) {
    if (type == "ref:VehicleCamera") {
        json camera = node(
            field, true,
            {{{"type", "VehicleCamera"}}, {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}}});
        camera["children"] = json::array(
            {node(field + "_Camera", true, {{{"type", "Camera"}, {"fields", {{"farClipPlane", 1000}}}}})});
        return camera;
    }
    if (type == "ref:Text") return node(field, true, {{{"type", "Text"}, {"fields", {{"text", field}}}}});
    if (type == "ref:Slider") return node(field, true, {{{"type", "Slider"}}});
    if (type == "ref:Image") return node(field, true, {{{"type", "Image"}}});
    if (type == "ref:AudioSource")
        return node(field, true,
                    {{{"type", "AudioSource"},
                      {"fields", {{"clip", "clip:" + field}, {"loop", true}, {"playOnAwake", false}}}}});
    if (type == "ref:VehicleMobileControls") return node(field, true, {{{"type", "VehicleMobileControls"}}});
    if (type == "ref:VehicleDashboardButton")
        return node(field, true,
                    {{{"type", "VehicleDashboardButton"}, {"fields", {{"lampNames", {field + "Lamp"}}}}}});
    throw std::logic_error("the level test scene cannot fill MyGameManager." + field + " of type " + type);
}

}  // namespace

// Level n gets group n % groups: with 4 groups, level 7 gets 3. Pass at least one group, as zero
// would divide by zero.
std::vector<int> LevelSceneOptions::cycle(int groups) {
    std::vector<int> byLevel;
    for (int level = 0; level < keys::kLevelCount; ++level) byLevel.push_back(level % groups);
    return byLevel;
}

json levelSceneJson(const TypeRegistry& types, const LevelSceneOptions& options) {
    const TypeInfo* info = types.find(MyGameManager::kTypeName);
    if (!info) throw std::logic_error("MyGameManager is not registered");
    const auto shapes = listShapes(options);
    json objects = json::array();
    json prefabs = json::array();
    json fields = json::object();

    // One unit thick and centred at -0.5, so its top face is at height 0. It reaches 2000 from the
    // origin, well past the last spawn point at x 468.
    objects.push_back({{"name", "Ground"},
                       {"position", {0, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {4000, 1, 4000}}}}}}}});

    // The order of the branches matters: cars is matched by name before the general object list,
    // which has no size for it and would throw.
    for (const FieldInfo& f : info->fields()) {
        const std::string& name = f.name;
        const std::string& type = f.typeName;
        if (type == "object") {
            objects.push_back(node(name, !startsHidden(name)));
            fields[name] = "#" + name;
        } else if (name == "cars") {
            for (int car = 0; car < keys::kCarCount; ++car) {
                prefabs.push_back(carTemplate(car, options));
                // push_back on a value that does not exist yet turns it into an array, so no list
                // is created beforehand. In the branches below, a list of size 0 therefore leaves
                // its field out of the JSON.
                fields[name].push_back("#cars_" + std::to_string(car));
            }
        } else if (type == "array<object>") {
            auto shape = shapes.find(name);
            if (shape == shapes.end()) throw std::logic_error("the level test scene has no size for " + name);
            json parent = node(name);
            parent["children"] = json::array();
            for (int i = 0; i < shape->second.size; ++i) {
                const std::string id = name + "_" + std::to_string(i);
                json child = node(id, shape->second.active);
                if (name == "SpawnPoint") {  // along the x axis, each turned a little more
                    // Spawn point 5 is at x 60 turned by 45, and the last, 39, at x 468 turned by
                    // 351, so no two levels share a position or a heading.
                    child["position"] = {i * 12.0, 0.3, 0};
                    child["rotation"] = {0, i * 9.0, 0};
                }
                parent["children"].push_back(child);
                fields[name].push_back("#" + id);
            }
            objects.push_back(parent);
        } else if (type == "array<ref:Text>") {
            json parent = node(name);
            parent["children"] = json::array();
            for (int k = 0; k < kSharedTexts; ++k) {
                const std::string id = name + "_" + std::to_string(k);
                parent["children"].push_back(node(
                    id, true, {{{"type", "Text"}, {"fields", {{"text", "English " + std::to_string(k)}}}}}));
                fields[name].push_back("#" + id);
            }
            objects.push_back(parent);
        } else if (type == "array<string>") {
            const std::string language = name.substr(0, name.size() - 3);  // "SpanishSTT" -> "Spanish"
            for (int k = 0; k < kSharedTexts; ++k) fields[name].push_back(language + " " + std::to_string(k));
        } else if (name == "whichTrafficOn") {
            fields[name] = options.trafficOn;
        } else if (name == "whichpedestrianOn") {
            fields[name] = options.pedestrianOn;
        } else if (type.starts_with("asset:")) {
            fields[name] = type.substr(6) + ":" + name;
        } else if (type == "bool") {
            fields[name] = false;
        } else if (type.starts_with("ref:")) {
            objects.push_back(componentObject(name, type));
            fields[name] = "#" + name;
        } else {
            throw std::logic_error("the level test scene cannot fill MyGameManager." + name + " of type " +
                                   type);
        }
    }
    // These go in before the controller, which has to stay the last object: tests patch its fields
    // through scene["objects"].back().
    for (const json& extra : options.extraObjects) objects.push_back(extra);
    objects.push_back({{"id", "manager"},
                       {"name", "GameManager"},
                       {"components", {{{"type", MyGameManager::kTypeName}, {"fields", fields}}}}});
    return {
        {"format", "kerbside-scene/1"}, {"name", "LevelTest"}, {"objects", objects}, {"prefabs", prefabs}};
}

// A refused parse, a refused load and a scene with no controller each throw, so a returned
// reference is to a controller of the loaded scene. Look the controller up again once another
// scene has swapped in.
MyGameManager& loadLevelScene(Runtime& runtime, const json& scene, int buildIndex, const std::string& file) {
    ParseResult parsed = parseSceneText(scene.dump(), file, runtime.types());
    if (!parsed.document) throw std::runtime_error(parsed.error);
    std::string error;
    if (!runtime.scenes().loadDocument(*parsed.document, buildIndex, error)) throw std::runtime_error(error);
    auto* manager = runtime.scenes().findObjectOfType<MyGameManager>(true);
    if (!manager) throw std::runtime_error("the level test scene has no MyGameManager");
    return *manager;
}

// WhichLevel, Graphics and WLanguage are not written here; a test that depends on one sets it
// before loading. Car 18 is the last of the 19.
void saveFirstMenuStart(PreferenceStore& prefs) {
    keys::set(prefs, keys::Controls, 1);
    keys::set(prefs, keys::DrivingSide, "L");
    keys::set(prefs, keys::Sfx, 1);
    keys::set(prefs, keys::SV, 0.5f);
    keys::set(prefs, keys::SAG, 1);
    keys::set(prefs, keys::TotalCash, 35000);
    keys::set(prefs, keys::TotalGold, 50);
    keys::set(prefs, keys::ComAdCounter, -1);
    keys::set(prefs, keys::WhichCar, 18);
}

LevelTest::LevelTest() {
    registerLevelTypes(runtime.types());
    runtime.types().ensure<DrivingRulesStandIn>();
    saveFirstMenuStart(runtime.prefs());
}

MyGameManager& LevelTest::load(const LevelSceneOptions& options) {
    manager = &loadLevelScene(runtime, levelSceneJson(runtime.types(), options));
    return *manager;
}

MyGameManager& LevelTest::loadLevel(int level, const LevelSceneOptions& options) {
    // Set-up picks the level during the load, so a key written afterwards would come too late.
    keys::set(runtime.prefs(), keys::WhichLevel, level);
    return load(options);
}

// Throws on an unknown id, so a misspelt name fails with that name instead of a null dereference.
// Needs a loaded scene, as it searches the active one.
SceneObject& LevelTest::object(const std::string& id) {
    SceneObject* o = runtime.scenes().active()->findById(id);
    if (!o) throw std::runtime_error("the level test scene has no object \"" + id + "\"");
    return *o;
}

}  // namespace kerbside::testing

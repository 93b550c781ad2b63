#pragma once
// A compact driving scene for the road rules' tests: every editor field of
// MyGameManager filled for all 40 levels and 19 cars, written as scene JSON and loaded
// through the real scene loader, so that the tests run the real wake-up and set-up, with
// the road-rule detector on every car and room for a test's own zones and objects.
// Objects are named and given ids after the field they fill ("Black", "Levels_7"); the
// car templates are small front-wheel-drive hatchbacks standing on one ground box.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "level/my_game_manager.h"
#include "rules/driving_rules.h"
#include "support/headless.h"

namespace kerbside::testing {

struct RulesSceneOptions {
    // The traffic and pedestrian group each level switches on, and how many groups the
    // scene has. By default level n switches on traffic group n % 10 and pedestrian
    // group n % 4, so that every group number appears.
    int trafficGroups = 10;
    int pedestrianGroups = 4;
    std::vector<int> trafficOn = cycle(10);
    std::vector<int> pedestrianOn = cycle(4);
    // Component types added to every car template (registered by the fixture).
    std::vector<std::string> carComponents = {"DrivingRules"};
    // More top-level objects of the scene (zones, a town), as scene JSON.
    nlohmann::json extraObjects = nlohmann::json::array();

    static std::vector<int> cycle(int groups);
};

// The scene; throws std::logic_error naming a field of MyGameManager it cannot fill, so
// a field added to the controller must be added here too.
nlohmann::json rulesSceneJson(const TypeRegistry& types, const RulesSceneOptions& options = {});

// Loads `scene` as build `buildIndex` (runs wake-up and set-up) and returns its controller;
// throws with the loader's message when the scene is refused.
MyGameManager& loadRulesScene(Runtime& runtime, const nlohmann::json& scene, int buildIndex = 1);

// A runtime with the game's level, road-rule and world types registered and a new
// installation's saved settings.
class RulesTest : public ::testing::Test {
  protected:
    RulesTest();
    // Loads the compact scene with the saved keys as they are now.
    MyGameManager& load(const RulesSceneOptions& options = {}, int buildIndex = 1);
    MyGameManager& loadLevel(int level, const RulesSceneOptions& options = {}, int buildIndex = 1);
    SceneObject& object(const std::string& id);
    bool shown(const std::string& id) { return object(id).activeSelf(); }
    void frames(int n) { runtime.runFrames(n, kFrame); }
    void simulate(double seconds) { runtime.simulate(seconds, kFrame); }
    bool logged(std::string_view fragment) { return runtime.log().contains(fragment); }

    // The detector on the spawned car.
    DrivingRules& rules();
    // A trigger zone (a box) in the running scene, named and tagged as given, far from
    // the car so that only the events a test delivers reach it.
    Collider& zone(const std::string& name, const std::string& tag = "Untagged");
    void enter(Collider& z) { rules().onTriggerEnter(z); }
    void stay(Collider& z) { rules().onTriggerStay(z); }
    void leave(Collider& z) { rules().onTriggerExit(z); }

    Runtime runtime;
    MyGameManager* manager = nullptr;
};

}  // namespace kerbside::testing

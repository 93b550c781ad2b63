#pragma once
// A compact driving scene for the controller's tests: every editor field of
// MyGameManager filled for all 40 levels and 19 cars, written as scene JSON and loaded
// through the real scene loader, so that the tests run the real wake-up and set-up.
// Objects are named and given ids after the field they fill ("Black", "Levels_7"); the
// car templates are small front-wheel-drive hatchbacks standing on one ground box.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "level/my_game_manager.h"
#include "support/headless.h"

namespace kerbside::testing {

struct LevelSceneOptions {
    // The traffic and pedestrian group each level switches on, and how many groups the
    // scene has. By default level n switches on traffic group n % 10 and pedestrian
    // group n % 4, so that every group number appears.
    int trafficGroups = 10;
    int pedestrianGroups = 4;
    std::vector<int> trafficOn = cycle(10);
    std::vector<int> pedestrianOn = cycle(4);
    // Component types added to every car template (registered by the test).
    std::vector<std::string> carComponents;
    // The crossing spots the pedestrian operations index, and whether they start shown.
    int pedestrianSpots = 3;
    bool pedestrianSpotsShown = true;
    // More top-level objects of the scene (zones, a town), as scene JSON.
    nlohmann::json extraObjects = nlohmann::json::array();

    static std::vector<int> cycle(int groups);
};

// The scene; throws std::logic_error naming a field of MyGameManager it cannot fill, so
// a field added to the controller must be added here too.
nlohmann::json levelSceneJson(const TypeRegistry& types, const LevelSceneOptions& options = {});

// Loads `scene` as build `buildIndex` (runs wake-up and set-up) and returns its controller;
// throws with the loader's message when the scene is refused.
// What a new installation has saved after its first menu start.
void saveFirstMenuStart(PreferenceStore& prefs);

MyGameManager& loadLevelScene(Runtime& runtime, const nlohmann::json& scene, int buildIndex = 1,
                              const std::string& file = "level-test.json");

// A runtime with the game's level types (and a stand-in "DrivingRules") registered and a
// new installation's saved settings.
class LevelTest : public ::testing::Test {
  protected:
    LevelTest();
    // Loads the compact scene with the saved keys as they are now.
    MyGameManager& load(const LevelSceneOptions& options = {});
    MyGameManager& loadLevel(int level, const LevelSceneOptions& options = {});
    SceneObject& object(const std::string& id);
    bool shown(const std::string& id) { return object(id).activeSelf(); }
    void frames(int n) { runtime.runFrames(n, kFrame); }
    void simulate(double seconds) { runtime.simulate(seconds, kFrame); }
    bool logged(std::string_view fragment) { return runtime.log().contains(fragment); }
    // Frames until the scene load in progress has swapped in (support/scene_waits.h).
    ::testing::AssertionResult waitForSceneSwap() { return testing::waitForSceneSwap(runtime, kFrame); }

    Engine engine;
    Runtime& runtime = engine.runtime();
    MyGameManager* manager = nullptr;
};

// A component named "DrivingRules" standing in for the road rules' detector on the car.
class DrivingRulesStandIn : public Component {
  public:
    static constexpr const char* kTypeName = "DrivingRules";
};

}  // namespace kerbside::testing

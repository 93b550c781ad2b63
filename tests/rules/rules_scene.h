#pragma once
// The road rules' test fixture: the controller's compact 40-level scene, loaded through
// the real scene loader with the level, road-rule and world types registered, the
// road-rule detector on every car and room for a test's own zones and objects.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "level/level_scene.h"
#include "level/my_game_manager.h"
#include "rules/driving_rules.h"
#include "support/headless.h"

namespace kerbside::testing {

// The controller's compact test scene (tests/level/level_scene.h) with the road-rule
// detector on every car and the seven crossing spots the pedestrian sets use.
struct RulesSceneOptions : LevelSceneOptions {
    RulesSceneOptions() {
        carComponents = {"DrivingRules"};
        pedestrianSpots = 7;
        pedestrianSpotsShown = false;
    }
};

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

    Engine engine;
    Runtime& runtime = engine.runtime();
    MyGameManager* manager = nullptr;
};

}  // namespace kerbside::testing

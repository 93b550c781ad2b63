/*
 * Turns scene options into a running game for the rule tests and gives them access to its car,
 * zones and objects. The constructor registers the component types and saves first-start settings,
 * which has to precede loading. Loading sets `manager`, and the detector is then found through
 * that manager's car. Lookups throw a named error instead of returning null.
 */
#include "rules/rules_scene.h"

#include <stdexcept>

#include "engine/physics/colliders.h"
#include "engine/scene/scene_loader.h"
#include "level/register_level.h"
#include "rules/register_rules.h"
#include "state/saved_keys.h"
#include "world/register_world.h"

namespace kerbside::testing {

RulesTest::RulesTest() {
    registerLevelTypes(runtime.types());
    registerRulesTypes(runtime.types());
    registerWorldTypes(runtime.types());
    saveFirstMenuStart(runtime.prefs());
}

MyGameManager& RulesTest::load(const RulesSceneOptions& options, int buildIndex) {
    manager =
        &loadLevelScene(runtime, levelSceneJson(runtime.types(), options), buildIndex, "rules-test.json");
    return *manager;
}

// The level key is saved before load(), because loading works from the saved keys as they stand.
MyGameManager& RulesTest::loadLevel(int level, const RulesSceneOptions& options, int buildIndex) {
    keys::set(runtime.prefs(), keys::WhichLevel, level);
    return load(options, buildIndex);
}

// Looked up afresh on each call, so it follows a reload; before any load it throws.
DrivingRules& RulesTest::rules() {
    SceneObject* car = manager ? manager->PlayerCar.get() : nullptr;
    DrivingRules* found = car ? car->getComponent<DrivingRules>() : nullptr;
    if (!found) throw std::runtime_error("the spawned car carries no DrivingRules");
    return *found;
}

Collider& RulesTest::zone(const std::string& name, const std::string& tag) {
    SceneObject& z = runtime.scenes().active()->createObject(name);
    z.setTag(tag);
    z.transform().setPosition({-500, 0, -500});
    auto& box = z.addComponent<BoxCollider>();
    box.isTrigger = true;
    return box;
}

SceneObject& RulesTest::object(const std::string& id) {
    SceneObject* o = runtime.scenes().active()->findById(id);
    if (!o) throw std::runtime_error("the rules test scene has no object \"" + id + "\"");
    return *o;
}

}  // namespace kerbside::testing

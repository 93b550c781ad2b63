// How the road rules meet the rest of the scene: the names buttons and timers call, the
// detector's absence in free driving, and scenes that lack what the rules need.

#include <gtest/gtest.h>

#include "engine/core/reflect/type_registry.h"
#include "rules/rules_scene.h"
#include "state/saved_keys.h"

namespace kerbside::testing {

namespace {

class RulesWiring : public RulesTest {};

}  // namespace

// These strings are the link between scene data and code, so renaming an operation without its
// string would go unnoticed by the compiler. The panel operation must also take a string argument.
TEST_F(RulesWiring, ButtonsAndTimersReachTheOperationsByName) {
    const TypeInfo& controller = *runtime.types().find(MyGameManager::kTypeName);
    for (const char* name : {"DamageRevive", "MistakesRevive", "GamePlayDoubleCash", "GamePlayFreeCash",
                             "Time0", "hideInfo", "CompleteWindow", "Caller", "LS1"})
        EXPECT_NE(controller.operation(name), nullptr) << name;
    const OperationInfo* panel = controller.operation("InstructionParkingFunctionDonotEnter");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->arg, ArgKind::String);
    EXPECT_NE(runtime.types().find(DrivingRules::kTypeName)->operation("TrueCrashBool"), nullptr);
}

// The mode key has to be saved before load(). The car is asked directly because rules() throws
// when the detector is gone.
TEST_F(RulesWiring, FreeDrivingTakesTheDetectorOffTheCar) {
    keys::set(runtime.prefs(), keys::FreeModeValue, 1);
    load();
    frames(2);
    EXPECT_EQ(manager->PlayerCar->getComponent<DrivingRules>(), nullptr);
}

// The arrays are cut after loading, so the scene itself is complete. PAS7 needs index 6 of 3
// entries. The 15 s cover blocker 0's release and the later step for index 2, which is logged and
// skipped.
TEST_F(RulesWiring, ShortSceneArraysSkipTheStepWithAnError) {
    load();
    manager->PedAtSpot.resize(3);
    manager->LaneStopper.resize(1);
    manager->PAS7();
    EXPECT_TRUE(logged("PedAtSpot[6] is outside the 3 entries"));
    manager->Caller();
    simulate(15);
    EXPECT_FALSE(shown("LaneStopper_0"));
    EXPECT_TRUE(logged("LaneStopper[2] is outside the 1 entries"));
}

// load() is not called, so `manager` stays null and events go straight to the detector instead of
// through enter(). Three events and two frames must produce one message, while the limit of 30 is
// still stored and the "Enter" zone still switches off.
TEST_F(RulesWiring, DetectorWithoutAControllerSaysSoOnceAndKeepsItsOwnState) {
    Scene& scene = runtime.scenes().createScene("bare");
    SceneObject& car = scene.createObject("Car");
    auto& detector = car.addComponent<DrivingRules>();
    detector.speedOverride = 0;
    frames(2);
    Collider& limit = zone("Limit", "30");
    detector.onTriggerEnter(limit);
    Collider& entry = zone("Way", "Enter");
    detector.onTriggerEnter(entry);
    detector.onTriggerEnter(entry);
    EXPECT_EQ(detector.targetSpeed, 30);
    EXPECT_FALSE(entry.gameObject().activeSelf());
    EXPECT_EQ(runtime.log().count("the scene has no MyGameManager"), 1u);
}

}  // namespace kerbside::testing

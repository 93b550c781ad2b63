// A whole lesson through the real physics in a small test town: the car is driven by
// its autopilot down one straight road past a stop line, a red light and a speed sign,
// through the checkpoints into the parking bay, and the lesson ends in the completion
// window with its payout saved.

#include <functional>

#include <gtest/gtest.h>

#include "engine/vehicle/vehicle_autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "rules/rules_scene.h"
#include "world/checkpoint_system.h"

namespace kerbside::testing {

namespace {

using nlohmann::json;

// A trigger box across the road (the car starts at the origin facing +z).
json triggerBox(const std::string& id, const std::string& tag, float z, float length, bool active = true,
                json more = json::array()) {
    json components = {
        {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {10, 4, length}}}}}};
    for (const json& c : more) components.push_back(c);
    return {{"id", id},
            {"name", id},
            {"tag", tag},
            {"active", active},
            {"position", {0, 1, z}},
            {"components", components}};
}

json testTown() {
    json town = json::array();
    town.push_back(triggerBox("StopLine", "Stop", 20, 10));
    town.push_back(triggerBox("RedLamp", "Red", 45, 2));
    town.push_back(triggerBox("Limit50", "50", 55, 2));
    town.push_back(triggerBox("CP_0", "Untagged", 70, 2, true, {{{"type", "ICP"}}}));
    town.push_back(triggerBox("CP_1", "Untagged", 85, 2, false, {{{"type", "ICP"}}}));
    town.push_back(triggerBox("ParkingArea", "Parking", 105, 10, false));
    town.push_back({{"id", "Route"},
                    {"name", "Route"},
                    {"components",
                     {{{"type", "CheckpointSystem"},
                       {"fields", {{"CP", {"#CP_0", "#CP_1"}}, {"ParkingArea", "#ParkingArea"}}}}}}});
    return town;
}

class WholeLesson : public RulesTest {
  protected:
    // Steps the game until `done` holds, for at most `seconds` of game time.
    bool until(double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) return true;
            simulate(0.1);
        }
        return done();
    }
};

}  // namespace

TEST_F(WholeLesson, DrivenFromTheStartToTheParkingBay) {
    RulesSceneOptions options;
    options.carComponents.push_back("VehicleAutopilot");
    options.extraObjects = testTown();
    MyGameManager& m = loadLevel(0, options);
    VehicleController& car = *m.PlayerCarScript;
    auto& pilot = *m.PlayerCar->getComponent<VehicleAutopilot>();
    auto& route = *runtime.scenes().active()->findObjectOfType<CheckpointSystem>();

    m.EngineStartFunction();
    m.seatbeltFucntion();
    EXPECT_EQ(m.CurrentCash, 250);
    simulate(3.5);  // the crash rule is armed by now: the drive must not hit anything

    pilot.setTarget({0, 0, 20}, 20);
    const auto along = [&] { return m.PlayerCar->transform().position().z; };
    ASSERT_TRUE(until(30, [&] { return along() > 10 && pilot.arrived() && car.speed() < 0.5f; }))
        << "stops at the line";
    simulate(1);
    EXPECT_EQ(m.CurrentCash, 350) << "stood still in the stop zone";

    pilot.setTarget({0, 0, 105}, 30);
    std::int32_t scoreBeforeParking = 0;
    bool ranTheRedLight = false;
    ASSERT_TRUE(until(60, [&] {
        if (shown("Completewindow")) return true;
        scoreBeforeParking = m.CurrentCash;
        ranTheRedLight = ranTheRedLight || shown("RedLight");
        return false;
    })) << "parks in the bay";
    EXPECT_TRUE(ranTheRedLight);
    EXPECT_EQ(scoreBeforeParking, 330) << "250 belt + 100 stop - 20 red light";
    EXPECT_EQ(route.currentCheckpoint(), 2);
    EXPECT_TRUE(route.finished());
    EXPECT_EQ(rules().targetSpeed, 50);
    EXPECT_FALSE(shown("OverSpeeding"));
    EXPECT_EQ(m.damageValue, 2) << "no accident on the way";
    EXPECT_FALSE(shown("StopVarFine"));

    // A score of 330 is in the lowest band: 5000 cash and 5 gold.
    EXPECT_EQ(m.CurrentCash, 5000);
    EXPECT_EQ(m.CurrentGold, 5);
    EXPECT_EQ(runtime.prefs().getInt("TotalCash"), 40000);
    EXPECT_EQ(runtime.prefs().getInt("TotalGold"), 55);
    EXPECT_EQ(runtime.prefs().getInt("0"), 1);
    EXPECT_FALSE(rules().MissionCompleteBool);
}

}  // namespace kerbside::testing

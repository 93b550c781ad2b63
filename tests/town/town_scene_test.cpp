// The driving town as it ships: both builds the scene builder makes from content/town
// (index 1, medium and high detail; index 2, low detail), loaded through the game's
// loader with every game type registered. The controller and the rules are tested on
// small scenes of their own; here the question is whether the real town gives them
// everything they index, whether every lesson starts with its car standing on a road,
// whether each lesson judges what its rule page says, and whether lesson 0 can be driven.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/level_scene_check.h"
#include "level/my_game_manager.h"
#include "rules/driving_rules.h"
#include "state/saved_keys.h"
#include "town/town_scene.h"
#include "world/checkpoint_system.h"
#include "world/road_lane.h"

namespace kerbside::testing {
namespace {

using nlohmann::json;

class EachBuild : public TownSceneTest, public ::testing::WithParamInterface<Build> {};

TEST_P(EachBuild, LoadsWholeForTheController) {
    MyGameManager& m = load(GetParam(), 0);
    EXPECT_THAT(checkLevelScene(m), ::testing::IsEmpty());
    EXPECT_EQ(m.Traffics.size(), 10u);
    EXPECT_EQ(m.Pedestrians.size(), 4u);
    EXPECT_EQ(m.PedAtSpot.size(), 7u);
    EXPECT_EQ(m.LaneStopper.size(), 6u);
    EXPECT_TRUE(m.Music->isPlaying()) << "the music starts with the scene";
    EXPECT_THAT(errors(), ::testing::IsEmpty());
}

// Every lesson: its objects and signs are up, its car stands on a road and stays still,
// and nothing in the set-up or the first seconds reports a fault of the scene.
TEST_P(EachBuild, EveryLessonStartsWithItsCarStandingOnARoad) {
    for (int level = 0; level < keys::kLevelCount; ++level) {
        SCOPED_TRACE("lesson " + std::to_string(level));
        runtime.log().clearCapture();
        MyGameManager& m = load(GetParam(), level);
        simulate(2);
        ASSERT_TRUE(m.PlayerCar);
        EXPECT_TRUE(m.Levels[level]->activeSelf());
        EXPECT_TRUE(m.TrafficSigns[level]->activeSelf());
        EXPECT_TRUE(m.Traffics[m.whichTrafficOn[level]]->activeSelf());
        EXPECT_TRUE(m.Pedestrians[m.whichpedestrianOn[level]]->activeSelf());
        EXPECT_TRUE(m.PlayerCar->getComponent<DrivingRules>());
        EXPECT_THAT(groundUnder(*m.PlayerCar), ::testing::StartsWith("Road"));
        EXPECT_LT(m.PlayerCarScript->speed(), 1.0f);
        const Vec3 spawn = m.SpawnPoint[level]->transform().position();
        const Vec3 at = m.PlayerCar->transform().position();
        EXPECT_LT(std::hypot(at.x - spawn.x, at.z - spawn.z), 0.5f) << "the car has not moved";
        EXPECT_THAT(errors(), ::testing::IsEmpty());
    }
}

std::string buildName(const ::testing::TestParamInfo<Build>& build) {
    return build.param.index == 1 ? "High" : "Low";
}
INSTANTIATE_TEST_SUITE_P(Builds, EachBuild, ::testing::ValuesIn(kBuilds), buildName);

TEST_F(TownSceneTest, TheLowBuildLeavesOutOnlyTheDecoration) {
    MyGameManager& high = load(kBuilds[0], 0);
    const bool highDecorated = runtime.activeScene()->find("Decoration", true) != nullptr;
    const std::size_t highLessons = high.Levels.size();
    MyGameManager& low = load(kBuilds[1], 0);
    EXPECT_TRUE(highDecorated);
    EXPECT_EQ(runtime.activeScene()->find("Decoration", true), nullptr);
    EXPECT_EQ(low.Levels.size(), highLessons);
    EXPECT_NE(runtime.activeScene()->find("Buildings", true), nullptr);
}

// The town runs by itself: AI cars drive their loops, walkers step onto the zebras and
// the junctions cycle their lamps, each lamp carrying its light zone.
TEST_F(TownSceneTest, TrafficDrivesWalkersCrossAndLightsCycle) {
    MyGameManager& m = load(kBuilds[1], 13);
    Scene& town = *runtime.activeScene();
    SceneObject& traffic = *m.Traffics[m.whichTrafficOn[13]];
    ASSERT_FALSE(traffic.children().empty());
    SceneObject& aiCar = *traffic.children().front();
    const Vec3 aiStart = aiCar.transform().position();
    const std::vector<SceneObject*> boxes = town.findAllWithTag("PBox");
    ASSERT_FALSE(boxes.empty());
    std::set<std::string> boxNames;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        frames(1);
        for (const SceneObject* box : boxes) boxNames.insert(box->name());
    }
    EXPECT_GT(
        std::hypot(aiCar.transform().position().x - aiStart.x, aiCar.transform().position().z - aiStart.z),
        10.0f);
    EXPECT_TRUE(boxNames.count("PYes") || boxNames.count("PYesYes")) << "somebody walked onto a crossing";
    // 8 s into the cycle approach 1 is green at every junction, the others red.
    const SceneObject& junction = *town.find("JunctionJ11");
    int lit = 0, red = 0;
    for (const auto& lamp : junction.children()) {
        if (!lamp->activeSelf()) continue;
        ++lit;
        const std::string zone = lamp->children().front()->tag();
        red += zone == "Red";
        if (zone == "Green") {
            EXPECT_EQ(lamp->name(), "GreenLamp1");
        }
    }
    EXPECT_EQ(lit, 4) << "one lamp per approach";
    EXPECT_EQ(red, 3);
}

// The rush hour: every loop of the town busy, and no car driving a one-way street the
// wrong way (Market Street runs west, Church Street east, both between x = 6 and 114).
TEST_F(TownSceneTest, TheRushHourFillsTheLoopsAndKeepsToTheOneWayStreets) {
    MyGameManager& m = load(kBuilds[1], 0);
    SceneObject& rush = *m.AllTraffic;
    rush.setActive(true);
    std::vector<Vec3> start;
    for (const auto& car : rush.children()) start.push_back(car->transform().position());
    ASSERT_GE(start.size(), 30u);
    std::vector<Vec3> last = start;
    int oneWaySamples = 0;
    for (int step = 0; step < 16; ++step) {
        frames(30);
        for (std::size_t i = 0; i < last.size(); ++i) {
            const Vec3 now = rush.children()[i]->transform().position();
            const bool inGridX = now.x > 10 && now.x < 110 && last[i].x > 10 && last[i].x < 110;
            if (inGridX && std::abs(now.z) < 6 && std::abs(last[i].z) < 6) {
                EXPECT_LT(now.x, last[i].x + 0.01f)
                    << rush.children()[i]->name() << " drives east on Market Street";
                ++oneWaySamples;
            }
            if (inGridX && std::abs(now.z - 240) < 6 && std::abs(last[i].z - 240) < 6) {
                EXPECT_GT(now.x, last[i].x - 0.01f)
                    << rush.children()[i]->name() << " drives west on Church Street";
                ++oneWaySamples;
            }
            last[i] = now;
        }
    }
    int moving = 0;
    for (std::size_t i = 0; i < start.size(); ++i)
        moving += std::hypot(last[i].x - start[i].x, last[i].z - start[i].z) > 10;
    EXPECT_GE(moving, static_cast<int>(start.size()) - 4) << "cars in motion after 8 s: at most four stand";
    EXPECT_GT(oneWaySamples, 0) << "some car drove a one-way street";
}

// The car stands on the road wherever a lane runs: up the hill and over its crest,
// round the Parkway's long bend and round the roundabout (colliders pitched and turned
// with the road), and every lane but a dead end's or the car park's leads on.
TEST_F(TownSceneTest, TheCarStandsOnTheRoadAlongTheHillTheBendsAndTheRoundabout) {
    MyGameManager& m = load(kBuilds[0], 0);
    Scene& town = *runtime.activeScene();
    for (RoadLane* lane : town.findObjectsOfType<RoadLane>(true)) {
        if (lane->kind == "end" || lane->kind == "bay") continue;
        EXPECT_FALSE(lane->next.empty()) << lane->gameObject().name() << " leads nowhere";
    }
    SceneObject& car = *m.PlayerCar;
    auto* body = car.getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    for (const char* name : {"LaneHillStreetF0", "LaneHillStreetB0", "LaneParkwayBF1", "RingRB2"}) {
        const SceneObject* laneObject = town.find(name, true);
        ASSERT_TRUE(laneObject) << name;
        const std::vector<Vec3> points = laneObject->getComponent<RoadLane>()->points();
        ASSERT_GE(points.size(), 3u) << name;
        for (std::size_t i = 0; i + 1 < points.size(); i += 3) {
            SCOPED_TRACE(std::string(name) + " point " + std::to_string(i));
            const Vec3 at = points[i], ahead = points[i + 1];
            const float heading = std::atan2(ahead.x - at.x, ahead.z - at.z) * 57.29578f;
            car.transform().setPositionAndRotation(at + Vec3{0, 0.6f, 0}, math::fromEuler({0, heading, 0}));
            body->setVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
            simulate(1);
            EXPECT_THAT(groundUnder(car), ::testing::StartsWith("Road"));
            EXPECT_NEAR(car.transform().position().y, at.y, 1.0f) << "the car fell through or floats";
        }
    }
}

// The wall round the town holds a car driven straight at it.
TEST_F(TownSceneTest, TheCarCannotLeaveTheTown) {
    MyGameManager& m = load(kBuilds[1], 0);
    SceneObject& car = *m.PlayerCar;
    auto* body = car.getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    car.transform().setPositionAndRotation({470, 0.6f, 200}, math::fromEuler({0, 90, 0}));
    body->setVelocity({25, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    simulate(3);
    EXPECT_LT(car.transform().position().x, 490.0f) << "the car went through the east wall";
}

// The zone tags and names under a lesson's root.
std::set<std::string> signalsOf(const SceneObject& root) {
    std::set<std::string> out;
    std::vector<const SceneObject*> open = {&root};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        if (o->getComponent<Collider>()) {
            out.insert(o->tag());
            out.insert(o->name());
        }
        for (const auto& child : o->children()) open.push_back(child.get());
    }
    return out;
}

// What a lesson's rule page promises to judge, and a zone that judges it.
struct Promise {
    const char* words;
    std::vector<std::string> anyOf;
};
const Promise kPromises[] = {
    {"stop", {"Stop"}},
    {"yield", {"Yield"}},
    {"traffic lights", {"SRI"}},
    {"speed limits", {"30", "40", "50", "60", "70", "80", "100"}},
    {"indicators", {"IndicatorI"}},
    {"U-turns", {"UTF"}},
    {"right turns", {"RT"}},
    {"one-way", {"OW", "OWN"}},
    {"no-entry", {"DoNotEnter"}},
    {"double lines", {"DoubleLine"}},
    {"pedestrian crossings", {"PI"}},
    {"parking in reverse", {"ParkInReverse"}},
    {"angle parking", {"AngleParking"}},
    {"no-parking", {"DNP"}},
    {"road signs", {"RO", "LO", "RSNF", "KRNF", "OW", "OWN", "DNP"}},
};

TEST_F(TownSceneTest, EveryLessonJudgesWhatItsRulePageSays) {
    const json lessons = textTable("en")["lessons"];
    MyGameManager& m = load(kBuilds[1], 0);
    for (int level = 0; level < keys::kLevelCount; ++level) {
        const std::string rules = lessons[level]["rules"].get<std::string>();
        if (rules.find("every road rule") != std::string::npos) continue;
        const std::set<std::string> signals = signalsOf(*m.Levels[level]);
        for (const Promise& p : kPromises) {
            if (rules.find(p.words) == std::string::npos) continue;
            bool judged = false;
            for (const std::string& s : p.anyOf) judged = judged || signals.count(s);
            EXPECT_TRUE(judged) << "lesson " << level << " promises " << p.words << " but has no zone for it";
        }
        const auto* chain = m.Levels[level]->getComponentInChildren<CheckpointSystem>(true);
        ASSERT_TRUE(chain) << "lesson " << level;
        EXPECT_EQ(chain->ParkingArea->tag(), "Parking") << "lesson " << level << " ends in its parking bay";
    }
}

TEST_F(TownSceneTest, LessonZeroIsDrivenThroughItsFirstCheckpoint) {
    MyGameManager& m = load(kBuilds[0], 0);
    simulate(1);
    m.EngineStartFunction();
    ASSERT_TRUE(runtime.activeScene()->find("GAMEPLAYBUTTONS"));
    m.seatbeltFucntion();
    EXPECT_FALSE(runtime.activeScene()->find("GAMEPLAYBUTTONS"))
        << "the belt puts the first lesson's guide away";
    auto* chain = m.Levels[0]->getComponentInChildren<CheckpointSystem>(true);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->currentCheckpoint(), 0);
    ASSERT_GE(chain->CP.size(), 2u) << "the first lesson leads through more than one checkpoint";
    const Vec3 first = chain->CP[0]->transform().position();
    const Vec3 car = m.PlayerCar->transform().position();
    // Aim past the checkpoint, so that the car is still rolling when it drives through.
    const Vec3 beyond = first + (first - car) * 0.5f;
    auto& pilot = m.PlayerCar->addComponent<VehicleAutopilot>();
    pilot.setTarget(Vec3{beyond.x, car.y, beyond.z}, 25);
    for (int second = 0; second < 30 && chain->currentCheckpoint() == 0; ++second) simulate(1);
    EXPECT_EQ(chain->currentCheckpoint(), 1) << "the car reached " << m.PlayerCar->transform().position().z;
    EXPECT_TRUE(chain->CP[1]->activeSelf()) << "the next checkpoint is shown";
    EXPECT_EQ(m.damageValue, MyGameManager::damageValueConst) << "no accident on the way";
    EXPECT_GE(m.CurrentCash, 250) << "the belt was fastened";
}

// The whole of lesson 0 on the autopilot: through every checkpoint, round the corner and
// into the parking bay, where standing still completes the lesson.
TEST_F(TownSceneTest, LessonZeroCanBeDrivenToItsParkingBay) {
    MyGameManager& m = load(kBuilds[0], 0);
    simulate(1);
    m.EngineStartFunction();
    m.seatbeltFucntion();
    auto* chain = m.Levels[0]->getComponentInChildren<CheckpointSystem>(true);
    ASSERT_TRUE(chain);
    auto& pilot = m.PlayerCar->addComponent<VehicleAutopilot>();
    for (std::size_t k = 0; k <= chain->CP.size(); ++k) {
        const bool bay = k == chain->CP.size();
        const Vec3 goal =
            bay ? chain->ParkingArea->transform().position() : chain->CP[k]->transform().position();
        pilot.arriveDistance = bay ? 1.0f : 4.0f;
        pilot.setTarget(Vec3{goal.x, 0, goal.z}, bay ? 15.0f : 25.0f);
        simulate(0.5);  // the autopilot takes up the new point at its next step
        for (int second = 0; second < 60 && !pilot.arrived(); ++second) simulate(1);
        ASSERT_TRUE(pilot.arrived()) << (bay ? "the bay" : "checkpoint " + std::to_string(k)) << ", car at "
                                     << m.PlayerCar->transform().position().x << ", "
                                     << m.PlayerCar->transform().position().z;
    }
    simulate(3);
    EXPECT_TRUE(chain->finished());
    EXPECT_TRUE(m.Completewindow->activeSelf()) << "standing still in the bay completes the lesson";
    EXPECT_EQ(runtime.prefs().getInt(*keys::levelKey(0)), 1) << "lesson 0 is saved as completed";
}

}  // namespace
}  // namespace kerbside::testing

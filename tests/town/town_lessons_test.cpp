// The forty lessons as a whole: every word of the rule tables stands in some lesson (or in
// the town itself), every instruction panel is shown by some lesson, the rush hour is busy,
// and a few lessons driven end to end on the autopilot along the town's lanes, through
// every checkpoint into the bay, complete without an accident. The autopilot keeps to its
// lane and nothing else (it runs red lights and does not wait for traffic), so the drives
// are lessons with little on their way: a stop line, the hill, the car park.

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_autopilot.h"
#include "engine/vehicle/vehicle_controller.h"
#include "rules/driving_rule_tables.h"
#include "state/saved_keys.h"
#include "town/town_scene.h"
#include "world/ai_move.h"
#include "world/checkpoint_system.h"
#include "world/road_lane.h"

namespace kerbside::testing {
namespace {

// The tags and names of every trigger at or below `root`.
void zoneWords(const SceneObject& root, std::set<std::string>& out) {
    if (const Collider* c = root.getComponent<Collider>(); c && c->isTrigger) {
        out.insert(root.tag());
        out.insert(root.name());
    }
    for (const auto& child : root.children()) zoneWords(*child, out);
}

TEST_F(TownSceneTest, EveryWordOfTheRuleTablesStandsInTheTown) {
    MyGameManager& m = load(kBuilds[0], 0);
    std::set<std::string> placed;
    for (const auto& root : runtime.activeScene()->roots()) zoneWords(*root, placed);
    // Crossing boxes are "PNo" until somebody walks onto them.
    const std::set<std::string> whileTheTownRuns = {"PYes", "PYesYes"};
    const auto check = [&](std::string_view literal) {
        if (!whileTheTownRuns.contains(std::string(literal)))
            EXPECT_TRUE(placed.contains(std::string(literal))) << "no zone says \"" << literal << "\"";
    };
    for (const EnterRow& row : enterRows()) check(row.literal);
    for (const StayRow& row : stayRows()) check(row.literal);
    for (const ExitRow& row : exitRows()) check(row.literal);
    for (const char* other : {"PNo", "Destroyer"}) check(other);
    EXPECT_EQ(m.Levels.size(), 40u);
}

// Every instruction operation is reached: some lesson holds a zone of each panel's tag or
// name, entries 0 and 1 also through the zones where the car stands still.
TEST_F(TownSceneTest, EveryInstructionPanelIsShownBySomeLesson) {
    const std::vector<std::vector<std::string>> panels = {
        {"DNEI0"}, {"UTI", "DNEI1"}, {"NRTI"},  {"NP"},     {"ROI"}, {"SRI"},       {"LOI"},
        {"SORI"},  {"BTR"},          {"BLTRI"}, {"RoundI"}, {"RCI"}, {"RUCI"},      {"OWI"},
        {"PI"},    {"SLI"},          {"SSI"},   {"DPI"},    {"SBI"}, {"PWCI"},      {"ParkInReverse"},
        {"SZI"},   {"KRI"},          {"DHI"},   {"KLI"},    {"QLI"}, {"IndicatorI"}};
    MyGameManager& m = load(kBuilds[0], 0);
    ASSERT_EQ(panels.size(), m.ParkInstruction.size());
    std::set<std::string> placed;
    for (const auto& level : m.Levels) zoneWords(*level, placed);
    for (std::size_t entry = 0; entry < panels.size(); ++entry)
        for (const std::string& word : panels[entry])
            EXPECT_TRUE(placed.contains(word))
                << "panel " << entry << ": no lesson has a \"" << word << "\" zone";
}

// The curriculum builds up: no lesson judges a rule before the lesson that teaches it.
TEST_F(TownSceneTest, NoLessonJudgesARuleBeforeItIsTaught) {
    struct Taught {
        int lesson;
        std::vector<std::string> zones;
    };
    const Taught taught[] = {
        {1, {"Stop"}},
        {2, {"Yield"}},
        {4, {"30", "40", "50", "60", "70", "80", "100"}},
        {7, {"Enter", "DoNotEnter"}},
        {8, {"UTF", "UTNF"}},
        {9, {"RT", "NRT", "RSNF"}},
        {10, {"OW", "OWN"}},
        {11, {"RO"}},
        {12, {"DoubleLine"}},
        {18, {"LO", "KRNF"}},
        {24, {"1", "2", "3", "4"}},
        {25, {"DNP"}},
    };
    MyGameManager& m = load(kBuilds[0], 0);
    for (const Taught& t : taught)
        for (int level = 0; level < t.lesson; ++level) {
            std::set<std::string> words;
            zoneWords(*m.Levels[level], words);
            for (const std::string& zone : t.zones)
                EXPECT_FALSE(words.contains(zone))
                    << "lesson " << level << " judges \"" << zone << "\", taught only by lesson " << t.lesson;
        }
}

// The rush-hour lesson: at least thirty AI cars on the move in the first seconds.
TEST_F(TownSceneTest, RushHourHasThirtyCarsOnTheMove) {
    load(kBuilds[0], 30);
    std::map<const AIMove*, Vec3> start;
    for (AIMove* car : runtime.activeScene()->findObjectsOfType<AIMove>())
        start[car] = car->gameObject().transform().position();
    simulate(6);
    int moving = 0;
    for (const auto& [car, at] : start) {
        const Vec3 now = car->gameObject().transform().position();
        moving += std::hypot(now.x - at.x, now.z - at.z) > 5.0f;
    }
    EXPECT_GE(moving, 30);
}

// A learner who waits where the rules say to wait is never struck: standing in each
// lesson's stop and give-way zones while the lesson's own traffic runs round it for half a
// minute costs no damage.
TEST_F(TownSceneTest, NobodyStrikesALearnerWaitingAtAStopOrGiveWayLine) {
    for (int level = 0; level < keys::kLevelCount; ++level) {
        struct Wait {
            std::string path;
            Vec3 at;
            Quat facing;
        };
        std::vector<Wait> waits;
        MyGameManager& first = load(kBuilds[1], level);
        for (const auto& zones : first.Levels[level]->children())
            if (zones->name() == "Zones")
                for (const auto& zone : zones->children())
                    if (zone->tag() == "Stop" || zone->tag() == "Yield")
                        waits.push_back(
                            {zone->path(), zone->transform().position(), zone->transform().rotation()});
        for (const Wait& wait : waits) {
            SCOPED_TRACE("lesson " + std::to_string(level) + ", " + wait.path);
            MyGameManager& m = load(kBuilds[1], level);
            m.PlayerCar->transform().setPositionAndRotation(Vec3{wait.at.x, wait.at.y - 1.2f, wait.at.z},
                                                            wait.facing);
            simulate(30);
            EXPECT_EQ(m.damageValue, MyGameManager::damageValueConst);
            const Vec3 now = m.PlayerCar->transform().position();
            EXPECT_LT(std::hypot(now.x - wait.at.x, now.z - wait.at.z), 2.0f)
                << "the car is still waiting there";
        }
    }
}

// Lesson 28's queue is cars: within a minute and a half the Parkway's own traffic stands
// behind the first lane stopper, and every stopper can be seen.
TEST_F(TownSceneTest, TheQueueOfLesson28IsMadeOfCars) {
    MyGameManager& m = load(kBuilds[1], 28);
    simulate(90);
    const Vec3 first = m.LaneStopper[0]->transform().position();
    int queued = 0;
    for (const AIMove* car : runtime.activeScene()->findObjectsOfType<AIMove>()) {
        const Vec3 p = car->gameObject().transform().position();
        queued += std::hypot(p.x - first.x, p.z - first.z) < 40.0f;
    }
    EXPECT_GE(queued, 2) << "cars wait at the first stopper";
    for (const auto& stopper : m.LaneStopper)
        EXPECT_TRUE(stopper->getComponentInChildren<MeshRenderer>()) << stopper->name() << " can be seen";
}

// Lesson 24's angle bay completes for the driven car parked in it: its body reaches all
// four corner zones once it stands inside the painted bay, turned as the bay is.
TEST_F(TownSceneTest, TheAngleBayCompletesForACarParkedInIt) {
    MyGameManager& m = load(kBuilds[1], 24);
    simulate(1);
    auto* chain = m.Levels[24]->getComponentInChildren<CheckpointSystem>(true);
    ASSERT_TRUE(chain);
    while (!chain->finished()) chain->onnextCP();
    const Transform& bay = chain->ParkingArea->transform();
    ASSERT_EQ(chain->ParkingArea->name(), "AngleParking");
    const Vec3 at = bay.position();
    m.PlayerCar->transform().setPositionAndRotation(Vec3{at.x, at.y - 1.2f, at.z}, bay.rotation());
    simulate(3);
    EXPECT_TRUE(m.Completewindow->activeSelf()) << "the four corners count a car parked in the bay";
}

// The town's lanes as the autopilot follows them.
class Lanes {
  public:
    explicit Lanes(const Scene& scene) {
        const std::vector<RoadLane*> found = scene.findObjectsOfType<RoadLane>();
        std::map<const RoadLane*, std::size_t> number;
        for (std::size_t i = 0; i < found.size(); ++i) number[found[i]] = i;
        for (const RoadLane* lane : found) {
            std::vector<std::size_t> next;
            for (const auto& n : lane->next)
                if (auto it = number.find(n.get()); it != number.end()) next.push_back(it->second);
            lanes_.push_back({lane->points(), next});
        }
    }

    // The lane points from `from` (facing `heading`) to `goal`, lane after lane, ending at
    // the goal itself; empty when no lane path leads there.
    std::vector<Vec3> path(const Vec3& from, const Vec3& heading, const Vec3& goal, float reach) const {
        std::deque<std::size_t> open;
        std::map<std::size_t, std::size_t> cameFrom;
        for (std::size_t i = 0; i < lanes_.size(); ++i)
            if (nearest(i, from, heading) >= 0) {
                open.push_back(i);
                cameFrom[i] = i;
            }
        while (!open.empty()) {
            const std::size_t lane = open.front();
            open.pop_front();
            const int end = closest(lane, goal, reach);
            if (end >= 0 && (cameFrom[lane] != lane || end >= nearest(lane, from, heading))) {
                std::vector<std::size_t> chain = {lane};
                while (cameFrom[chain.back()] != chain.back()) chain.push_back(cameFrom[chain.back()]);
                std::vector<Vec3> out;
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                    const auto& points = lanes_[*it].points;
                    const int first = it == chain.rbegin() ? nearest(*it, from, heading) + 1 : 0;
                    const int last = *it == lane ? end : static_cast<int>(points.size()) - 1;
                    for (int k = first; k <= last; ++k) out.push_back(points[k]);
                }
                out.push_back(goal);
                return out;
            }
            for (std::size_t n : lanes_[lane].next)
                if (!cameFrom.contains(n)) {
                    cameFrom[n] = lane;
                    open.push_back(n);
                }
        }
        return {};
    }

  private:
    struct Lane {
        std::vector<Vec3> points;
        std::vector<std::size_t> next;
    };
    static float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // The last point of the lane at or behind a car standing at `at` in it or in the lane
    // beside it (a lane change away), turned along it.
    int nearest(std::size_t lane, const Vec3& at, const Vec3& heading) const {
        const auto& p = lanes_[lane].points;
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            const Vec3 d = p[k + 1] - p[k];
            const float len = std::hypot(d.x, d.z);
            if (len < 1e-3f) continue;
            const float t = ((at.x - p[k].x) * d.x + (at.z - p[k].z) * d.z) / (len * len);
            const Vec3 on = p[k] + d * std::clamp(t, 0.0f, 1.0f);
            if (t >= 0 && t <= 1 && flatDistance(on, at) < 6.5f &&
                (d.x * heading.x + d.z * heading.z) / len > 0.7f)
                return static_cast<int>(k);
        }
        return -1;
    }
    // The last lane point before the lane passes the goal, when it passes within `reach`.
    int closest(std::size_t lane, const Vec3& goal, float reach) const {
        const auto& p = lanes_[lane].points;
        int best = -1;
        float bestDistance = reach;
        for (std::size_t k = 0; k + 1 < p.size(); ++k) {
            const Vec3 d = p[k + 1] - p[k];
            const float len2 = d.x * d.x + d.z * d.z;
            if (len2 < 1e-6f) continue;
            const float t =
                std::clamp(((goal.x - p[k].x) * d.x + (goal.z - p[k].z) * d.z) / len2, 0.0f, 1.0f);
            if (const float dist = flatDistance(p[k] + d * t, goal); dist <= bestDistance) {
                best = static_cast<int>(k);
                bestDistance = dist;
            }
        }
        return best;
    }
    std::vector<Lane> lanes_;
};

// The AI cars within 15 m, for a report of where the drive stopped.
std::string nearbyTraffic(const Scene& town, const Vec3& at) {
    std::string out;
    for (const AIMove* ai : town.findObjectsOfType<AIMove>()) {
        const Vec3 p = ai->gameObject().transform().position();
        if (std::hypot(p.x - at.x, p.z - at.z) < 15)
            out += "; " + ai->gameObject().name() + " at " + std::to_string(p.x) + ", " + std::to_string(p.z);
    }
    return out;
}

class DrivenLesson : public TownSceneTest, public ::testing::WithParamInterface<int> {};

// The lesson driven as a learner who keeps to the lanes would: belt on, lane point after
// lane point to each checkpoint, then into the bay, where standing still completes it.
TEST_P(DrivenLesson, IsDrivenAlongTheLanesIntoItsBay) {
    const int level = GetParam();
    MyGameManager& m = load(kBuilds[1], level);
    // This driver keeps to the lanes and nothing else: it neither waits at lights nor gives
    // way, so the rush hour is switched off (the instructor's drives meet it).
    m.AllTraffic->setActive(false);
    simulate(1);
    m.EngineStartFunction();
    m.seatbeltFucntion();
    auto* chain = m.Levels[level]->getComponentInChildren<CheckpointSystem>(true);
    ASSERT_TRUE(chain);
    const Lanes lanes(*runtime.activeScene());
    auto& pilot = m.PlayerCar->addComponent<VehicleAutopilot>();
    for (std::size_t k = 0; k <= chain->CP.size(); ++k) {
        const bool bay = k == chain->CP.size();
        const Vec3 goal = (bay ? chain->ParkingArea : chain->CP[k])->transform().position();
        const Transform& car = m.PlayerCar->transform();
        std::vector<Vec3> points = lanes.path(car.position(), car.forward(), goal, bay ? 8.0f : 4.0f);
        // A car park's bays lie off the lanes, beyond the end of the lane into its gate.
        if (points.empty() && bay) points = lanes.path(car.position(), car.forward(), goal, 50.0f);
        ASSERT_FALSE(points.empty()) << "lesson " << level << ": no lane leads to "
                                     << (bay ? "the bay" : "checkpoint " + std::to_string(k));
        for (std::size_t p = 0; p < points.size(); ++p) {
            const bool last = p + 1 == points.size();
            pilot.arriveDistance = bay && last ? 1.0f : 3.0f;
            pilot.setTarget(Vec3{points[p].x, 0, points[p].z}, bay && last ? 10.0f : 25.0f);
            simulate(0.1);  // the autopilot takes up the new point at its next step
            for (int tenth = 0; tenth < 300 && !pilot.arrived(); ++tenth) simulate(0.1);
            ASSERT_TRUE(pilot.arrived())
                << "lesson " << level << ": stuck on the way to point " << p << " of "
                << (bay ? "the bay" : "checkpoint " + std::to_string(k)) << ", car at " << car.position().x
                << ", " << car.position().z << " going " << m.PlayerCarScript->speed() << " km/h"
                << nearbyTraffic(*runtime.activeScene(), car.position());
        }
        if (!bay)
            EXPECT_GT(chain->currentCheckpoint(), static_cast<int>(k)) << "checkpoint " << k << " counted";
    }
    simulate(3);
    EXPECT_TRUE(chain->finished());
    EXPECT_TRUE(m.Completewindow->activeSelf()) << "standing still in the bay completes lesson " << level;
    EXPECT_EQ(runtime.prefs().getInt(*keys::levelKey(level)), 1);
    EXPECT_EQ(m.damageValue, MyGameManager::damageValueConst) << "no accident on the way";
}

INSTANTIATE_TEST_SUITE_P(Lessons, DrivenLesson, ::testing::Values(1, 12, 21));

}  // namespace
}  // namespace kerbside::testing

// The level's traffic script: group toggles from the flag the set-up gave them, the
// special traffic sets, pedestrians at their spots and the lane-blocker release.

#include <gtest/gtest.h>

#include "rules/rules_scene.h"
#include "support/case_names.h"

namespace kerbside::testing {

namespace {

class TrafficGroups : public RulesTest {
  protected:
    // Level 0 with every level starting traffic group `traffic` and pedestrian group
    // `pedestrians`.
    MyGameManager& start(int traffic, int pedestrians = 0) {
        RulesSceneOptions options;
        options.trafficOn.assign(40, traffic);
        options.pedestrianOn.assign(40, pedestrians);
        return loadLevel(0, options);
    }
    bool traffic(int group) { return shown("Traffics_" + std::to_string(group)); }
    bool walkers(int group) { return shown("Pedestrians_" + std::to_string(group)); }
};

}  // namespace

struct ToggleCase {
    int startingGroup;  // the group the level starts with
    const char* zoneTag;
    int group;                    // the group the zone toggles
    std::vector<bool> afterEach;  // the group's state after each pass through the zone
};

class GroupToggle : public TrafficGroups, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(GroupToggle, FollowsTheFlagTheLevelStartedWith) {
    const ToggleCase& c = GetParam();
    start(c.startingGroup);
    Collider& z = zone("Toggle", c.zoneTag);
    for (std::size_t pass = 0; pass < c.afterEach.size(); ++pass) {
        enter(z);
        EXPECT_EQ(traffic(c.group), c.afterEach[pass]) << c.zoneTag << " pass " << pass + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, GroupToggle,
    ::testing::Values(ToggleCase{1, "P2B", 1, {false, true}},  // started on with its flag
                      ToggleCase{0, "P2B", 1, {true, false}},  // started off
                      ToggleCase{0, "P1B", 0, {false, true}}, ToggleCase{4, "P5B", 4, {false, true}},
                      ToggleCase{6, "P6B", 6, {false, true}}, ToggleCase{8, "P8B", 8, {false, true}},
                      ToggleCase{0, "P9B", 9, {true, false}},  // a level without group 9
                      ToggleCase{9, "P9B", 9, {true, false}}),
    kerbside::testing::caseName);  // on, but without its flag

TEST_F(TrafficGroups, GroupFiveHasNoToggle) {
    start(5);
    EXPECT_TRUE(traffic(5));
    for (const char* tag : {"P1B", "P2B", "P3B", "P4B", "P5B", "P6B", "P7B", "P8B", "P9B"})
        enter(zone(tag, tag));
    EXPECT_TRUE(traffic(5));
}

TEST_F(TrafficGroups, PedestrianZonesSkipGroupTwo) {
    start(0, 2);
    EXPECT_TRUE(walkers(2));
    enter(zone("Walkers", "P3"));
    EXPECT_TRUE(walkers(3));
    EXPECT_TRUE(walkers(2));
    enter(zone("Walkers", "P1"));
    EXPECT_TRUE(walkers(0));
    enter(zone("Walkers", "P3"));
    EXPECT_FALSE(walkers(3));
}

TEST_F(TrafficGroups, PedestriansAtTheirSpotsStayOn) {
    start(0);
    for (int i = 1; i <= 7; ++i) {
        const std::string tag = "PAS" + std::to_string(i);
        enter(zone(tag, tag));
        enter(zone(tag, tag));
        EXPECT_TRUE(shown("PedAtSpot_" + std::to_string(i - 1))) << tag;
    }
}

TEST_F(TrafficGroups, GeneralTrafficComesBackBesideTheDoNotPassSet) {
    start(0);
    enter(zone("OAT"));
    EXPECT_FALSE(shown("AllTraffic"));
    EXPECT_TRUE(shown("DonotPasstraffic"));
    enter(zone("OnAllTraffic"));
    EXPECT_TRUE(shown("AllTraffic"));
    EXPECT_TRUE(shown("DonotPasstraffic"));
}

TEST_F(TrafficGroups, SpecialSetsByZoneName) {
    start(0);
    enter(zone("OAAT"));
    EXPECT_TRUE(shown("Passwithcaretraffic"));
    enter(zone("TestTraffic"));
    EXPECT_TRUE(shown("TestTraffic"));
    enter(zone("OAAAF"));
    EXPECT_TRUE(shown("tas4"));
    enter(zone("OAAT3"));
    EXPECT_FALSE(shown("AllTraffic"));
    EXPECT_FALSE(shown("DonotPasstraffic"));
}

TEST_F(TrafficGroups, LaneBlockersOpenOneAfterAnother) {
    start(0);
    enter(zone("OAAAAF"));
    // The release times after the zone, and the blocker each one opens.
    const std::pair<double, int> releases[] = {{2, 0}, {14, 2}, {18, 1}, {22, 3}, {32, 4}, {42, 5}};
    double elapsed = 0;
    std::vector<int> open;
    for (const auto& [at, blocker] : releases) {
        simulate(at - elapsed - 0.05);
        EXPECT_TRUE(shown("LaneStopper_" + std::to_string(blocker))) << "before " << at << " s";
        simulate(0.1);
        elapsed = at + 0.05;
        open.push_back(blocker);
        for (int b = 0; b < 6; ++b) {
            const bool released = std::find(open.begin(), open.end(), b) != open.end();
            EXPECT_EQ(shown("LaneStopper_" + std::to_string(b)), !released) << b << " after " << at << " s";
        }
    }
}

}  // namespace kerbside::testing

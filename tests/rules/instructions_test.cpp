// Instruction panels: which zone shows which panel, and for how long, given that the
// display time is one value shared with the verdict panels.

#include <gtest/gtest.h>

#include "rules/rules_scene.h"
#include "support/case_names.h"

namespace kerbside::testing {

namespace {

// Every test starts from a freshly loaded scene, so waitTime and the panels carry nothing over
// from one test to the next.
class Instructions : public RulesTest {
  protected:
    void SetUp() override { load(); }
    bool panel(int entry) { return shown("ParkInstruction_" + std::to_string(entry)); }
    // Runs until just before and just after game time `t` (seconds since the mark).
    void until(double t) {
        // Subtracting `elapsed` lets callers pass absolute times. After past(1) the clock stands
        // at 1.05, so until(6) simulates 4.9 s and stops at 5.95. The 0.05 s margin keeps a check
        // off the frame in which a panel hides.
        simulate(t - elapsed - 0.05);
        elapsed = t - 0.05;
    }
    void past(double t) {
        simulate(t - elapsed + 0.05);
        elapsed = t + 0.05;
    }
    // Measured from the mark, which is the start of the test unless the test sets this back to 0.
    double elapsed = 0;
};

}  // namespace

// A panel takes its display time when it opens. The verdict opens just after 1 s while waitTime is
// 6, so it lasts until about 7 s, even though the instruction hides at 6 s and puts waitTime back
// to 2 for later panels.
TEST_F(Instructions, LongInstructionHoldsAVerdictShownDuringIt) {
    enter(zone("Roundabout", "RoundI"));
    EXPECT_TRUE(panel(10));
    EXPECT_FLOAT_EQ(manager->waitTime, 6);
    past(1);
    enter(zone("OneWay", "OW"));
    EXPECT_TRUE(shown("RoadSignFollowed"));
    until(6);
    EXPECT_TRUE(panel(10));
    past(6);
    EXPECT_FALSE(panel(10));
    EXPECT_FLOAT_EQ(manager->waitTime, 2);
    until(7);
    EXPECT_TRUE(shown("RoadSignFollowed"));
    past(7);
    EXPECT_FALSE(shown("RoadSignFollowed"));
}

// The second zone raises the shared time from 4 to 6 at 1 s, yet the first panel still hides at 4
// s. The second then keeps its full 6 s, to about 7 s, despite the reset to 2.
TEST_F(Instructions, EachInstructionKeepsItsOwnTime) {
    enter(zone("Roundabout", "ROI"));
    past(1);
    enter(zone("Closed", "RCI"));
    EXPECT_FLOAT_EQ(manager->waitTime, 6);
    until(4);
    EXPECT_TRUE(panel(4));
    past(4);
    EXPECT_FALSE(panel(4));
    EXPECT_FLOAT_EQ(manager->waitTime, 2) << "the first panel to hide resets the time";
    until(7);
    EXPECT_TRUE(panel(11));
    past(7);
    EXPECT_FALSE(panel(11));
}

TEST_F(Instructions, ParkInReverseShortensTheDisplayTime) {
    enter(zone("ParkInReverse"));
    EXPECT_TRUE(panel(20));
    EXPECT_FLOAT_EQ(manager->waitTime, 2);
    enter(zone("Lane", "UTF"));
    until(2);
    EXPECT_TRUE(shown("UTF"));
    past(2);
    EXPECT_FALSE(shown("UTF"));
    EXPECT_FALSE(panel(20));
}

TEST_F(Instructions, NoEntryPanelStaysUntilTheUTurnPanelSharesIt) {
    rules().speedOverride = 0;
    stay(zone("DNEI1"));
    past(30);
    EXPECT_TRUE(panel(1));
    // Moves the mark to the U-turn zone. That zone opens the same entry 1 with a 4 s timer, which
    // also ends the panel that had stayed on for 30 s.
    elapsed = 0;
    enter(zone("UTurn", "UTI"));
    EXPECT_TRUE(panel(1));
    until(4);
    EXPECT_TRUE(panel(1));
    past(4);
    EXPECT_FALSE(panel(1));
}

// Every instruction zone, by tag or name, with its panel and display time.
struct InstructionCase {
    const char* name;
    const char* tag;
    int entry;
    float seconds;
};

class InstructionZone : public Instructions, public ::testing::WithParamInterface<InstructionCase> {};

TEST_P(InstructionZone, ShowsItsPanelForItsTime) {
    const InstructionCase& c = GetParam();
    enter(zone(c.name, c.tag));
    EXPECT_TRUE(panel(c.entry));
    EXPECT_FLOAT_EQ(manager->waitTime, c.seconds);
    // Instructions are not scored, so the cash must stay at its starting 0.
    EXPECT_EQ(manager->CurrentCash, 0);
    until(c.seconds);
    EXPECT_TRUE(panel(c.entry));
    past(c.seconds);
    EXPECT_FALSE(panel(c.entry));
    EXPECT_FLOAT_EQ(manager->waitTime, 2);
}

// Rows matched by tag use the dummy name "Z"; entries 20 and 26 are matched by name and stay
// "Untagged". Entries 1 to 26 appear once each.
INSTANTIATE_TEST_SUITE_P(
    Zones, InstructionZone,
    ::testing::Values(InstructionCase{"Z", "UTI", 1, 4}, InstructionCase{"Z", "NRTI", 2, 4},
                      InstructionCase{"Z", "NP", 3, 4}, InstructionCase{"Z", "ROI", 4, 4},
                      InstructionCase{"Z", "SRI", 5, 4}, InstructionCase{"Z", "LOI", 6, 4},
                      InstructionCase{"Z", "SORI", 7, 4}, InstructionCase{"Z", "BTR", 8, 4},
                      InstructionCase{"Z", "BLTRI", 9, 4}, InstructionCase{"Z", "RoundI", 10, 6},
                      InstructionCase{"Z", "RCI", 11, 6}, InstructionCase{"Z", "RUCI", 12, 6},
                      InstructionCase{"Z", "OWI", 13, 4}, InstructionCase{"Z", "PI", 14, 4},
                      InstructionCase{"Z", "SLI", 15, 4}, InstructionCase{"Z", "SSI", 16, 4},
                      InstructionCase{"Z", "DPI", 17, 4}, InstructionCase{"Z", "SBI", 18, 4},
                      InstructionCase{"Z", "PWCI", 19, 4},
                      InstructionCase{"ParkInReverse", "Untagged", 20, 2}, InstructionCase{"Z", "SZI", 21, 4},
                      InstructionCase{"Z", "KRI", 22, 4}, InstructionCase{"Z", "DHI", 23, 6},
                      InstructionCase{"Z", "KLI", 24, 4}, InstructionCase{"Z", "QLI", 25, 6},
                      InstructionCase{"IndicatorI", "Untagged", 26, 4}),
    kerbside::testing::caseName);

}  // namespace kerbside::testing

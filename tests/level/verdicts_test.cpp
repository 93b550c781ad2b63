// Rule verdicts, the mistake and damage counters, and the panels' hide sequence.

#include "engine/audio/audio_system.h"
#include "level/level_scene.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

using Verdicts = LevelTest;

// Cash is held between 0 and the largest int. 10 less a fine of 20 gives 0, and so does 0 less the
// 250 of an accident. 2147483600 plus a reward of 100 would pass the limit by 53, and a plain
// signed addition there would be undefined behaviour.
TEST_F(Verdicts, CashNeverFallsBelowZero) {
    MyGameManager& m = loadLevel(12);
    m.CurrentCash = 10;
    m.DonotEnter();
    EXPECT_EQ(m.CurrentCash, 0);
    m.Accident();
    EXPECT_EQ(m.CurrentCash, 0);
    m.CurrentCash = 2147483600;
    m.StopFunctionStay();
    EXPECT_EQ(m.CurrentCash, 2147483647);
}

// Every offence on a level that counts mistakes: each one costs a bar.
TEST_F(Verdicts, SixthMistakeOpensTheReviveOffer) {
    MyGameManager& m = loadLevel(11);
    const char* const offences[] = {"RedLightFunc", "DonotEnter", "UTNFFunc",
                                    "NRTFUnnc",     "RSNFFunct",  "OverSpeedFunction"};
    for (int i = 0; i < 6; ++i) {
        // Checked before each call, so the offer is known to be absent after five mistakes and can
        // only come from the sixth.
        EXPECT_FALSE(logged("ReviveCallerMistakes")) << i;
        EXPECT_TRUE(callOperation(m, offences[i]));
        // Bars go from the highest number down: the first offence hides bar 5 and the sixth hides
        // bar 0.
        EXPECT_FALSE(shown("MistakesBars_" + std::to_string(5 - i))) << i;
    }
    // MistakesValue is the index of the next bar to hide. It starts at 5, and six mistakes take it
    // to -1, which is no longer a valid index.
    EXPECT_EQ(m.MistakesValue, -1);
    EXPECT_EQ(runtime.log().count("ReviveCallerMistakes"), 1u);
    m.StopFunctionExit();  // a seventh: no bar left to hide, the offer is asked for again
    EXPECT_EQ(runtime.log().count("ReviveCallerMistakes"), 2u);
}

TEST_F(Verdicts, MistakesOnlyCostCashWhereTheyAreNotCounted) {
    MyGameManager& m = loadLevel(12);
    m.CurrentCash = 1000;
    for (int i = 0; i < 6; ++i) m.RedLightFunc();
    // Six fines of 20 take 120 from 1000, while the counter and the bars stay as set-up left them.
    EXPECT_EQ(m.CurrentCash, 880);
    EXPECT_EQ(m.MistakesValue, 5);
    for (int bar = 0; bar < 6; ++bar) EXPECT_TRUE(shown("MistakesBars_" + std::to_string(bar)));
    EXPECT_FALSE(logged("ReviveCallerMistakes"));
}

TEST_F(Verdicts, ThirdAccidentOpensTheReviveOfferAndAFourthAsksAgain) {
    MyGameManager& m = load();
    m.Accident();
    m.Accident();
    // Two accidents have hidden two bars. The last bar is still lit, so no offer is due yet.
    EXPECT_FALSE(logged("ReviveCallerDamage"));
    EXPECT_TRUE(shown("damagebars_0"));
    m.Accident();
    EXPECT_FALSE(shown("damagebars_0"));
    EXPECT_EQ(runtime.log().count("ReviveCallerDamage"), 1u);
    object("damagebars_0").setActive(true);  // as a revive would
    // The fourth accident asks for the offer again but hides nothing: the bar just switched on by
    // hand is still lit afterwards.
    m.Accident();
    EXPECT_EQ(runtime.log().count("ReviveCallerDamage"), 2u);
    EXPECT_TRUE(shown("damagebars_0"));
    // The third accident's revive window pauses the game's audio, so the fourth buzzer
    // is not heard.
    EXPECT_EQ(runtime.service<AudioSystem>().countPlayed("Buzzer"), 3u);
}

// A long double line can be built from several trigger zones, and crossing it should cost 20 once.
// The second call, one second later, finds the verdict still on show and takes nothing.
TEST_F(Verdicts, OneDeductionForADoubleLineOfSeveralZones) {
    MyGameManager& m = load();
    m.CurrentCash = 100;
    m.DoubleLineFunction();
    simulate(1.0);
    m.DoubleLineFunction();
    EXPECT_EQ(m.CurrentCash, 80);
    // This brings the time since the first call to 2.1 s. The panel is gone by then, so the
    // ignored second call did not start the display time over.
    simulate(1.1);  // the panel hides and re-arms the verdict
    EXPECT_FALSE(shown("DoubleLineVar"));
    m.DoubleLineFunction();
    EXPECT_EQ(m.CurrentCash, 60);
}

// Stopping in the zone pays 100, and leaving it afterwards is then free. The exit uses up the
// stop, so a second exit without a new stop is fined 20, taking 100 to 80.
TEST_F(Verdicts, StopZoneGivesOneVerdictPerVisit) {
    MyGameManager& m = load();
    m.StopFunctionStay();
    m.StopFunctionExit();
    EXPECT_EQ(m.CurrentCash, 100);
    EXPECT_FALSE(m.StopSignBool);
    EXPECT_FALSE(runtime.service<AudioSystem>().wasPlayed("Buzzer"));
    m.StopFunctionExit();  // the next zone, left without stopping
    EXPECT_EQ(m.CurrentCash, 80);
    EXPECT_TRUE(shown("StopVarFine"));
    EXPECT_TRUE(runtime.service<AudioSystem>().wasPlayed("Buzzer"));
}

// These four offences fine the player without a sound, unlike the red light or the missed stop.
// The verdict table below checks the same thing row by row.
TEST_F(Verdicts, SilentFines) {
    MyGameManager& m = load();
    m.DonotEnter();
    m.UTNFFunc();
    m.NRTFUnnc();
    m.RSNFFunct();
    EXPECT_FALSE(runtime.service<AudioSystem>().wasPlayed("Buzzer"));
}

TEST_F(Verdicts, RedAndGreenLeftTogetherGiveBoth) {
    MyGameManager& m = load();
    m.CurrentCash = 50;
    m.RedLightFunc();
    m.GreenLightFunc();
    // The fine and the reward both apply: 50 less 20 plus 100 is 130. Neither verdict hides the
    // other's panel.
    EXPECT_EQ(m.CurrentCash, 130);
    EXPECT_TRUE(shown("RedLight"));
    EXPECT_TRUE(shown("GreenLight"));
}

// An instruction panel holds the display time at 6 s: a verdict started meanwhile stays
// that long too, and the one after the instruction has gone is back to 2 s.
TEST_F(Verdicts, DisplayTimeInForceWhenTheSequenceStarts) {
    MyGameManager& m = load();
    object("ParkInstruction_4").setActive(true);
    m.waitTime = 6;
    // The delay is fixed when a sequence starts. This one runs from 0 to 6 s; the verdict started
    // at 1 s also takes 6 s and so ends at 7 s.
    m.startSequence(m.OFFRules(12));
    simulate(1.0);
    m.RSFFunct();
    // Now at 6.1 s. The instruction's sequence has ended and set waitTime back to 2, but the
    // verdict already waiting keeps its longer delay.
    simulate(5.1);
    EXPECT_FALSE(shown("ParkInstruction_4"));
    EXPECT_TRUE(shown("RoadSignFollowed"));
    simulate(0.8);
    EXPECT_TRUE(shown("RoadSignFollowed"));
    // Now at 7.1 s, just past the verdict's own end.
    simulate(0.2);
    EXPECT_FALSE(shown("RoadSignFollowed"));
    EXPECT_FLOAT_EQ(m.waitTime, 2);
    m.RSNFFunct();
    simulate(1.9);
    EXPECT_TRUE(shown("RoadSignnotFollowed"));
    simulate(0.2);
    EXPECT_FALSE(shown("RoadSignnotFollowed"));
}

struct RuleCase {
    float rule;
    const char* panel;
    // Whether hiding this panel also puts waitTime back to 2. Rows with false leave the value they
    // found.
    bool resetsWaitTime;
};

class HideRules : public LevelTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(HideRules, HidesItsPanelAfterTheDisplayTime) {
    MyGameManager& m = load();
    object(GetParam().panel).setActive(true);
    // 3 differs from the usual 2, so a rule that resets the time can be told from one that leaves
    // it alone.
    m.waitTime = 3;
    m.startSequence(m.OFFRules(GetParam().rule));
    simulate(2.9);
    EXPECT_TRUE(shown(GetParam().panel));
    simulate(0.2);
    EXPECT_FALSE(shown(GetParam().panel));
    EXPECT_FLOAT_EQ(m.waitTime, GetParam().resetsWaitTime ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HideRules,
    ::testing::Values(RuleCase{2.1f, "StopVarCorrect", false}, RuleCase{3.1f, "SeatBeltOFF", false},
                      RuleCase{8.2f, "ParkInstruction_1", true}, RuleCase{9.2f, "ParkInstruction_2", true},
                      RuleCase{10.1f, "ParkInstruction_3", true}, RuleCase{22, "ParkInstruction_14", true},
                      RuleCase{23, "OverSpeeding", false}, RuleCase{24, "ParkInstruction_15", true},
                      RuleCase{35, "ParkInstruction_26", true}, RuleCase{36, "IndicatorUsed", true}),
    kerbside::testing::caseName);

// Each verdict operation with what its row of the verdict table gives it: the panel it
// shows, the scene's rule number that hides that panel, the cash from 1000, the buzzer
// and the bar it costs on a level that counts mistakes.
struct VerdictCase {
    const char* operation;
    const char* panel;
    float rule;
    // The balance expected after the call, not the amount gained or lost.
    int cash;
    bool buzzer;
    const char* bar;  // the bar hidden, or null
};

class EveryVerdict : public LevelTest, public ::testing::WithParamInterface<VerdictCase> {};

// The panel is hidden twice, by two routes. First the operation's own sequence must remove it,
// then the rule number used by the scene must remove the same panel. A rule number paired with the
// wrong panel fails the second half.
TEST_P(EveryVerdict, ShowsThePanelItsOwnRuleNumberHides) {
    const VerdictCase& c = GetParam();
    MyGameManager& m = loadLevel(11);
    m.CurrentCash = 1000;
    ASSERT_TRUE(callOperation(m, c.operation));
    EXPECT_TRUE(shown(c.panel));
    EXPECT_EQ(m.CurrentCash, c.cash);
    EXPECT_EQ(runtime.service<AudioSystem>().wasPlayed("Buzzer"), c.buzzer);
    if (c.bar) EXPECT_FALSE(shown(c.bar));
    // Only a mistake bar moves the counter, from 5 to 4; an accident hides a damage bar and leaves
    // it at 5. The null test comes first because a std::string must not be built from a null
    // pointer.
    EXPECT_EQ(m.MistakesValue, c.bar && std::string(c.bar).starts_with("Mistakes") ? 4 : 5);
    simulate(2.1);
    EXPECT_FALSE(shown(c.panel)) << "hidden by the verdict's own sequence";

    object(c.panel).setActive(true);
    m.startSequence(m.OFFRules(c.rule));
    simulate(2.1);
    EXPECT_FALSE(shown(c.panel)) << "hidden by the scene's rule number " << c.rule;
}

// Rewards are 100 and fines 20, except 40 for speeding and 250 for an accident. Each row runs on a
// freshly loaded level, so the bar lost is the topmost one.
INSTANTIATE_TEST_SUITE_P(
    Table, EveryVerdict,
    ::testing::Values(VerdictCase{"DoubleLineFunction", "DoubleLineVar", 1, 980, true, "MistakesBars_5"},
                      VerdictCase{"StopFunctionStay", "StopVarCorrect", 2.1f, 1100, false, nullptr},
                      VerdictCase{"StopFunctionExit", "StopVarFine", 2, 980, true, "MistakesBars_5"},
                      VerdictCase{"YieldFunctionStay", "YieldCorrect", 6, 1100, false, nullptr},
                      VerdictCase{"YieldFunctionExit", "YieldFine", 6.1f, 980, true, "MistakesBars_5"},
                      VerdictCase{"GreenLightFunc", "GreenLight", 4, 1100, false, nullptr},
                      VerdictCase{"RedLightFunc", "RedLight", 4.1f, 980, true, "MistakesBars_5"},
                      VerdictCase{"EnterFromHere", "DNECorrect", 7, 1100, false, nullptr},
                      VerdictCase{"DonotEnter", "DNEFine", 7.1f, 980, false, "MistakesBars_5"},
                      VerdictCase{"UTFFunc", "UTF", 8, 1100, false, nullptr},
                      VerdictCase{"UTNFFunc", "UTNF", 8.1f, 980, false, "MistakesBars_5"},
                      VerdictCase{"RTFUnnc", "RT", 9, 1100, false, nullptr},
                      VerdictCase{"NRTFUnnc", "NRT", 9.1f, 980, false, "MistakesBars_5"},
                      VerdictCase{"RSFFunct", "RoadSignFollowed", 11, 1100, false, nullptr},
                      VerdictCase{"RSNFFunct", "RoadSignnotFollowed", 11.1f, 980, false, "MistakesBars_5"},
                      VerdictCase{"OverSpeedFunction", "OverSpeeding", 23, 960, true, "MistakesBars_5"},
                      VerdictCase{"Accident", "AccidentVar", 5, 750, true, "damagebars_2"}));

TEST_F(Verdicts, RuleOutsideTheTableHidesNothing) {
    MyGameManager& m = load();
    simulate(2.1);  // past the opening cover
    // Remembers every object that is switched on now, so that hiding any of them, not only a
    // verdict panel, would be noticed below.
    std::vector<SceneObject*> panels;
    runtime.scenes().active()->walk([&](SceneObject& o) {
        if (o.activeSelf()) panels.push_back(&o);
        return true;
    });
    m.waitTime = 3;
    // Rule numbers are matched exactly. 2.1000001f is the next float above 2.1f, and it must not
    // count as rule 2.1, which hides a panel.
    for (float rule : {0.0f, 10.0f, 2.2f, 11.2f, 37.0f, -1.0f, 2.1000001f}) m.startSequence(m.OFFRules(rule));
    simulate(3.5);
    for (SceneObject* o : panels) EXPECT_TRUE(o->activeSelf()) << o->path();
    EXPECT_FLOAT_EQ(m.waitTime, 3);
}

TEST_F(Verdicts, RuleNumbersReachTheSequenceFromTheScene) {
    MyGameManager& m = load();
    object("UTNF").setActive(true);
    // Calls the operation by name with a float argument, the way a scene does, so that 8.1 has to
    // arrive unchanged to match its rule.
    EXPECT_TRUE(callOperation(m, "OFFRules", OpArg{8.1f}));
    simulate(2.1);
    EXPECT_FALSE(shown("UTNF"));
}

}  // namespace
}  // namespace kerbside::testing

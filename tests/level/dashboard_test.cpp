// The dashboard's buttons on a loaded lesson: the judged seat belt, the indicator turn
// check, the engine, hazard, horn and gear-shift control.

#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_dashboard_button.h"
#include "level/level_scene.h"
#include "state/saved_keys.h"

namespace kerbside::testing {
namespace {

using Dashboard = LevelTest;

// Fastening pays 250 the first time, unfastening takes back 50, and fastening again pays nothing,
// so the cash goes 250, 200, 200. Toggling the belt therefore cannot earn money.
TEST_F(Dashboard, SeatBeltPaysOncePerLevel) {
    MyGameManager& m = loadLevel(12);
    m.seatbeltFucntion();
    EXPECT_EQ(m.CurrentCash, 250);
    EXPECT_TRUE(shown("SeatBeltOn"));
    EXPECT_TRUE(shown("seatbeltlight"));
    m.seatbeltFucntion();
    EXPECT_EQ(m.CurrentCash, 200);
    EXPECT_TRUE(shown("SeatBeltOFF"));
    EXPECT_FALSE(shown("seatbeltlight"));
    m.seatbeltFucntion();
    EXPECT_EQ(m.CurrentCash, 200);
    // Unfastening on this level costs cash but no mistake: all six bars stay lit and MistakesValue
    // stays at 5, the index of the last bar.
    for (int bar = 0; bar < 6; ++bar) EXPECT_TRUE(shown("MistakesBars_" + std::to_string(bar)));
    EXPECT_EQ(m.MistakesValue, 5);
    // Both belt messages are gone 2.1 simulated seconds after the last press.
    simulate(2.1);
    EXPECT_FALSE(shown("SeatBeltOn"));
    EXPECT_FALSE(shown("SeatBeltOFF"));
}

// With bars numbered from 0, MistakesValue is the index of the highest bar still lit: losing bar 5
// leaves bar 4 lit and the value at 4.
TEST_F(Dashboard, UnfasteningOnACountingLevelCostsAMistakeBar) {
    MyGameManager& m = loadLevel(11);
    m.seatbeltFucntion();
    m.seatbeltFucntion();
    EXPECT_FALSE(shown("MistakesBars_5"));
    EXPECT_TRUE(shown("MistakesBars_4"));
    EXPECT_EQ(m.MistakesValue, 4);
}

TEST_F(Dashboard, UnfasteningNeverTakesCashBelowZero) {
    MyGameManager& m = load();
    // Setting the flag directly makes the next press an unfastening without the first-time reward,
    // so the cash of 30 is less than the 50 taken and must stop at 0 instead of reaching -20.
    m.seatbelton = true;
    m.CurrentCash = 30;
    m.seatbeltFucntion();
    EXPECT_EQ(m.CurrentCash, 0);
}

TEST_F(Dashboard, SeatBeltLogsTheLevelAndHidesTheFirstLessonsButtons) {
    MyGameManager& m = loadLevel(0);
    // The test creates this object itself, before the press, so that the belt function has
    // something to hide.
    SceneObject& buttons = runtime.scenes().active()->createObject("GAMEPLAYBUTTONS");
    m.seatbeltFucntion();
    EXPECT_FALSE(buttons.activeSelf());
    bool errorLine = false;
    // Other entries may be in the log, so the whole of it is searched for one that matches in both
    // level and text; the 0 in the text is the level loaded above.
    for (const LogEntry& e : runtime.log().captured())
        errorLine = errorLine || (e.level == LogLevel::Error && e.text == "an ix 0");
    EXPECT_TRUE(errorLine);
}

TEST_F(Dashboard, MultiplayerBeltOnlyTogglesItsLight) {
    // The key has to be set before the level loads, so that the level runs as multiplayer from its
    // start.
    keys::set(runtime.prefs(), keys::Multi, 1);
    MyGameManager& m = loadLevel(11);
    m.seatbeltFucntion();
    EXPECT_EQ(m.CurrentCash, 0);
    EXPECT_FALSE(shown("SeatBeltOn"));
    EXPECT_FALSE(m.seatbeltonFirstTime);
    m.seatbeltFucntion();
    EXPECT_FALSE(shown("SeatBeltOFF"));
    EXPECT_FALSE(shown("seatbeltlight"));
}

// The body starts constrained, and the first press frees it. The second press only puts the light
// out: the constraints stay clear, so stopping the engine does not freeze the car again.
TEST_F(Dashboard, EngineReleasesTheCarForGood) {
    MyGameManager& m = load();
    frames(1);
    auto* body = m.PlayerCar->getComponent<Rigidbody>();
    EXPECT_NE(body->constraints, kFreezeNone);
    m.EngineStartFunction();
    EXPECT_TRUE(shown("enginebuttonlight"));
    EXPECT_EQ(body->constraints, kFreezeNone);
    m.EngineStartFunction();
    EXPECT_FALSE(shown("enginebuttonlight"));
    EXPECT_EQ(body->constraints, kFreezeNone);
}

TEST_F(Dashboard, HazardAndHorn) {
    MyGameManager& m = load();
    m.hazardFunction();
    EXPECT_TRUE(shown("hazardlight"));
    m.hazardFunction();
    EXPECT_FALSE(shown("hazardlight"));
    m.Horn();
    EXPECT_TRUE(runtime.service<AudioSystem>().wasPlayed("horn"));
}

// The order of calls matters: the belt arrow request shows nothing at first, and takes effect only
// once the gas arrow has been shown and the engine started.
TEST_F(Dashboard, GasArrowHints) {
    MyGameManager& m = load();
    m.SeatBeltArrowShower();
    EXPECT_FALSE(shown("SeatBeltArrow"));
    m.GasArrowShower();
    EXPECT_TRUE(shown("GasArrow"));
    EXPECT_TRUE(m.SeatBeltbool);
    m.EngineStartFunction();
    m.SeatBeltArrowShower();
    EXPECT_TRUE(shown("SeatBeltArrow"));
}

TEST_F(Dashboard, GearboxFollowsTheSavedSetting) {
    MyGameManager& m = load();
    EXPECT_TRUE(m.PlayerCarScript->semiAutomatic);
    EXPECT_TRUE(shown("Gear"));
    m.SemiAutomaticOFF();
    EXPECT_FALSE(m.PlayerCarScript->semiAutomatic);
    EXPECT_FALSE(shown("Gear"));
}

// Switching one side on clears the other side's light and flags; pressing the same side again
// switches it off.
TEST_F(Dashboard, OneIndicatorAtATime) {
    MyGameManager& m = load();
    m.RightonFunction();
    EXPECT_TRUE(shown("RightLight"));
    m.LeftOnFunction();
    EXPECT_TRUE(shown("LeftLight"));
    EXPECT_FALSE(shown("RightLight"));
    EXPECT_FALSE(m.RightON);
    EXPECT_FALSE(m.indicatorBool3);
    EXPECT_TRUE(m.indicatorBool2);
    EXPECT_EQ(m.IndicatorSide, 1);
    m.LeftOnFunction();
    EXPECT_FALSE(shown("LeftLight"));
    EXPECT_FALSE(m.indicatorBool2);
}

// The turn check, fed one steer angle and speed per step as the frame step would.
struct TurnCase {
    const char* name;
    bool left;    // which indicator is on
    float speed;  // km/h
    float steer;  // degrees, positive right
    int steps;    // of 0.25 s each
    bool rewarded;
};

// LevelTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TurnCheck : public LevelTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnCheck, CancelsAndRewardsAfterFourTenthsOfTurning) {
    const TurnCase& c = GetParam();
    MyGameManager& m = load();
    if (c.left)
        m.LeftOnFunction();
    else
        m.RightonFunction();
    m.CurrentSpeed = c.speed;
    // One step of 0.25 s falls short of the 0.4 s needed and two make 0.5 s. The unrewarded cases
    // with four steps last a full second, so speed, angle or side must be what rules them out.
    for (int i = 0; i < c.steps; ++i) m.indicatorTurnCheck(c.steer, 0.25f);
    EXPECT_EQ(m.CurrentCash, c.rewarded ? 100 : 0);
    EXPECT_EQ(shown("IndicatorUsed"), c.rewarded);
    EXPECT_EQ(c.left ? m.LeftON : m.RightON, !c.rewarded);
    // The indicator was switched on through its function, not its button, so the button still
    // reads off unless the check presses it.
    auto* button = (c.left ? m.LeftIndicator : m.RightIndicator).get();
    EXPECT_EQ(button->isOn(), c.rewarded);  // pressed once, by the check
}

// The pairs sit on either side of each bound: 10 km/h and 20 degrees do not count, while 11 km/h
// and 20.1 degrees do. The steering must also go to the indicated side.
INSTANTIATE_TEST_SUITE_P(Cases, TurnCheck,
                         ::testing::Values(TurnCase{"LeftAt11", true, 11, -25, 2, true},
                                           TurnCase{"LeftAt10", true, 10, -25, 4, false},
                                           TurnCase{"RightAt20Degrees", false, 30, 20, 4, false},
                                           TurnCase{"RightAt20Point1", false, 30, 20.1f, 2, true},
                                           TurnCase{"OneShortTurn", true, 30, -30, 1, false},
                                           TurnCase{"LeftOnTurningRight", true, 30, 30, 4, false},
                                           TurnCase{"RightOnTurningLeft", false, 30, -30, 4, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& c) {
                             // gtest allows only letters, digits and underscores here, and names
                             // must be unique, hence "20Point1".
                             return std::string(c.param.name);
                         });

TEST_F(Dashboard, TurnTimeAddsUpOverSeparateTurns) {
    MyGameManager& m = load();
    m.LeftOnFunction();
    m.CurrentSpeed = 25;
    m.indicatorTurnCheck(-30, 0.25f);
    m.indicatorTurnCheck(0, 0.25f);  // straight between the turns: the time is kept
    m.indicatorTurnCheck(0, 0.25f);
    // Had the straight steps counted, the time would be 0.75 s and the indicator already off; had
    // they reset it, the next 0.25 s would not be enough to cancel.
    EXPECT_TRUE(m.LeftON);
    m.indicatorTurnCheck(-30, 0.25f);
    EXPECT_FALSE(m.LeftON);
    EXPECT_EQ(m.CurrentCash, 100);
    EXPECT_FLOAT_EQ(m.IndicatorTimer, 0);
}

// Two stretches of 0.3 s would pass 0.4 s if added together, so the indicator staying on shows
// that the first was dropped at the switch.
TEST_F(Dashboard, SwitchingAnIndicatorRestartsTheTurnTime) {
    MyGameManager& m = load();
    m.LeftOnFunction();
    m.CurrentSpeed = 25;
    m.indicatorTurnCheck(-30, 0.3f);
    m.RightonFunction();
    m.LeftOnFunction();
    m.indicatorTurnCheck(-30, 0.3f);
    EXPECT_TRUE(m.LeftON);
    EXPECT_EQ(m.CurrentCash, 0);
}

TEST_F(Dashboard, NoTurnCheckInsideAZoneThatDisablesIt) {
    MyGameManager& m = load();
    // Switching the indicator on afterwards does not bring the check back; only the enabler call
    // does. The 2.5 s of turning in between earns nothing.
    m.IndicatorBoolDisablerFunc();
    m.LeftOnFunction();
    m.CurrentSpeed = 25;
    for (int i = 0; i < 10; ++i) m.indicatorTurnCheck(-30, 0.25f);
    EXPECT_TRUE(m.LeftON);
    EXPECT_EQ(m.CurrentCash, 0);
    m.IndicatorBoolEnablerFunc();
    m.indicatorTurnCheck(-30, 0.25f);
    m.indicatorTurnCheck(-30, 0.25f);
    EXPECT_FALSE(m.LeftON);
}

TEST_F(Dashboard, IndicatorPanelHidesAfterTheDisplayTime) {
    MyGameManager& m = load();
    m.RightonFunction();
    m.CurrentSpeed = 25;
    m.waitTime = 4;
    // A single step of 0.5 s is enough to earn the reward and open the panel, which then stays for
    // the 4 s set in waitTime: still shown at 3.9 s, hidden by 4.1 s.
    m.indicatorTurnCheck(30, 0.5f);
    EXPECT_TRUE(shown("IndicatorUsed"));
    simulate(3.9);
    EXPECT_TRUE(shown("IndicatorUsed"));
    simulate(0.2);
    EXPECT_FALSE(shown("IndicatorUsed"));
    // The longer display time holds for one showing only; waitTime reads 2 once the panel has
    // closed.
    EXPECT_FLOAT_EQ(m.waitTime, 2);
}

}  // namespace
}  // namespace kerbside::testing

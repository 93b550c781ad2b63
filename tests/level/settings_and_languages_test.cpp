// The driving scene's settings buttons, the control layout and the six languages.

#include "engine/render/quality_settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_mobile_controls.h"
#include "engine/vehicle/vehicle_settings.h"
#include "level/level_scene.h"
#include "state/saved_keys.h"
#include "support/case_names.h"

namespace kerbside::testing {
namespace {

// Covers choices that reach the scene in two ways: saved keys read during a load, and buttons
// pressed on a running lesson. Cases of the first kind write their keys before load(), because
// layout, marks and texts are settled there; the others call the controller and check the visible
// effect, the saved key or both. Values that match no choice must leave the scene as
// levelSceneJson built it. Of the twelve control ids here, the first six belong to side L and the
// last six to side R.
const char* const kControls[] = {"Gas1", "Brake1", "Brake3", "Left1", "Right1", "Steering1",
                                 "Gas2", "Brake2", "Brake4", "Left2", "Right2", "Steering2"};

// The order of visible matters: entry 0 must be the gas control and entry 1 the brake, because the
// test compares them with the binder. Further entries are checked for visibility alone.
struct LayoutCase {
    int controls;
    const char* side;
    std::vector<std::string> visible;
};

class ControlLayout : public LevelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ControlLayout, ShowsOnlyTheChosenControls) {
    keys::set(runtime.prefs(), keys::Controls, GetParam().controls);
    keys::set(runtime.prefs(), keys::DrivingSide, GetParam().side);
    load();
    const auto& visible = GetParam().visible;
    for (const char* id : kControls)
        EXPECT_EQ(shown(id), std::find(visible.begin(), visible.end(), id) != visible.end()) << id;
    auto* binder = object("ControlsBinder").getComponent<VehicleMobileControls>();
    EXPECT_EQ(binder->gas.get(), &object(visible[0]));
    EXPECT_EQ(binder->brake.get(), &object(visible[1]));
}

// Layout 1 shows the wheel, 2 the left and right buttons and 3 neither. Layout 3 also takes
// another brake object: Brake3 instead of Brake1 on side L, Brake4 instead of Brake2 on side R.
INSTANTIATE_TEST_SUITE_P(Rows, ControlLayout,
                         ::testing::Values(LayoutCase{1, "L", {"Gas1", "Brake1", "Steering1"}},
                                           LayoutCase{2, "R", {"Gas2", "Brake2", "Left2", "Right2"}},
                                           LayoutCase{3, "L", {"Gas1", "Brake3"}},
                                           LayoutCase{3, "R", {"Gas2", "Brake4"}}),
                         kerbside::testing::caseName);

using Settings = LevelTest;

TEST_F(Settings, ButtonsBindLeftAndRight) {
    keys::set(runtime.prefs(), keys::Controls, 2);
    load();
    auto* binder = object("ControlsBinder").getComponent<VehicleMobileControls>();
    EXPECT_EQ(binder->left.get(), &object("Left1"));
    EXPECT_EQ(binder->right.get(), &object("Right1"));
}

// "Controls" never written: no layout at all, the gearbox is still applied by set-up.
TEST_F(Settings, NoControlsChoiceLaysOutNothing) {
    keys::set(runtime.prefs(), keys::Controls, 0);
    MyGameManager& m = load();
    for (const char* id : kControls) EXPECT_FALSE(shown(id)) << id;
    EXPECT_FALSE(object("ControlsBinder").getComponent<VehicleMobileControls>()->gas);
    EXPECT_TRUE(m.PlayerCarScript->semiAutomatic);
}

TEST_F(Settings, UnknownSideStillAppliesTheGearbox) {
    // Matches neither L nor R, so no layout is chosen, yet the gearbox step must still run and
    // show Gear.
    keys::set(runtime.prefs(), keys::DrivingSide, "X");
    keys::set(runtime.prefs(), keys::SAG, 1);
    MyGameManager& m = load();
    for (const char* id : kControls) EXPECT_FALSE(shown(id)) << id;
    EXPECT_TRUE(shown("Gear"));
    EXPECT_TRUE(m.PlayerCarScript->semiAutomatic);
}

TEST_F(Settings, TiltWithTheRightHandSide) {
    keys::set(runtime.prefs(), keys::DrivingSide, "R");
    MyGameManager& m = load();
    // Controls is still 1 at the load, so the wheel layout is up first and the button has to
    // replace it.
    m.TiltControls();
    for (const char* id : kControls)
        EXPECT_EQ(shown(id), id == std::string("Gas2") || id == std::string("Brake4")) << id;
    EXPECT_FALSE(runtime.service<VehicleSettings>().steeringWheel());
    EXPECT_TRUE(runtime.service<VehicleSettings>().tilt());
    EXPECT_EQ(keys::get(runtime.prefs(), keys::Controls), 3);
}

TEST_F(Settings, SideChosenMidLevelWaitsForTheNextLayout) {
    MyGameManager& m = load();
    // Saves the side but leaves the layout alone, which is read from the key at the next load.
    m.righthanddrive();
    EXPECT_EQ(keys::get(runtime.prefs(), keys::DrivingSide), "R");
    EXPECT_TRUE(shown("Gas1"));
    EXPECT_FALSE(shown("Gas2"));
    load();  // the next lesson
    EXPECT_FALSE(shown("Gas1"));
    EXPECT_TRUE(shown("Gas2"));
}

TEST_F(Settings, LowGraphicsDropsTheQualityAtOnce) {
    MyGameManager& m = load();
    // Starts from preset 5 so that the drop to 1 shows. Presets 5, 3 and 1 go with High, Medium
    // and Low, whose saved choices are 3, 2 and 1.
    m.HighGraphics();
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), 5);
    m.LowGraphics();
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), 1);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::Graphics), 1);
    m.MediumGraphics();
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), 3);
}

TEST_F(Settings, SensitivityFromTheSlider) {
    MyGameManager& m = load();
    // The fixture saved 0.5. Tilt is twice the value and buttons four times: 0.5 gives 1 and 2,
    // 0.75 gives 1.5 and 3.
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().tiltSensitivity(), 1.0f);
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().buttonSensitivity(), 2.0f);
    // Moves the slider without its change callback, so the effect must come from the
    // SensitivityValue call.
    object("SSlider").getComponent<Slider>()->setValueWithoutNotify(0.75f);
    m.SensitivityValue();
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().tiltSensitivity(), 1.5f);
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().buttonSensitivity(), 3.0f);
    EXPECT_FLOAT_EQ(keys::get(runtime.prefs(), keys::SV), 0.75f);
}

TEST_F(Settings, MarksFromTheSavedChoices) {
    // Quality, controls and side differ from the marks shown as built, so set-up has to move those
    // three; the automatic gearbox is the built mark already.
    keys::set(runtime.prefs(), keys::Graphics, 2);
    keys::set(runtime.prefs(), keys::Controls, 3);
    keys::set(runtime.prefs(), keys::DrivingSide, "R");
    keys::set(runtime.prefs(), keys::SAG, 0);
    load();
    EXPECT_TRUE(shown("MediumQualityLight"));
    EXPECT_FALSE(shown("highQualityLight"));
    EXPECT_TRUE(shown("TiltSelected"));
    EXPECT_FALSE(shown("SteeringSelected"));
    EXPECT_TRUE(shown("RHS"));
    EXPECT_FALSE(shown("LHS"));
    EXPECT_TRUE(shown("AutoLight"));
    EXPECT_FALSE(shown("SemiAutoLight"));
}

TEST_F(Settings, UnknownValuesLeaveTheMarksAsBuilt) {
    keys::set(runtime.prefs(), keys::Graphics, 0);
    keys::set(runtime.prefs(), keys::Sfx, 7);
    keys::set(runtime.prefs(), keys::SAG, 2);
    load();
    EXPECT_TRUE(shown("highQualityLight"));
    EXPECT_TRUE(shown("sfxonlight"));
    EXPECT_TRUE(shown("AutoLight"));
}

// The quality marks tick the saved choice (the menu has applied its preset), whatever
// preset is in force; with none saved they stay as built (UnknownValuesLeaveTheMarksAsBuilt).
// The driving scene itself never changes the quality level.
struct QualityMarkCase {
    int graphics;
    int qualityInForce;
    const char* marked;
};

class QualityMarks : public LevelTest, public ::testing::WithParamInterface<QualityMarkCase> {};

TEST_P(QualityMarks, TickTheChoiceThatRuns) {
    const QualityMarkCase& c = GetParam();
    keys::set(runtime.prefs(), keys::Graphics, c.graphics);
    // Must come before the load: the last check compares against it to show that loading left the
    // preset alone.
    runtime.service<QualitySettings>().setQualityLevel(c.qualityInForce);
    load();
    for (const char* mark : {"LowQualityLight", "MediumQualityLight", "highQualityLight"})
        EXPECT_EQ(shown(mark), std::string(mark) == c.marked) << mark;
    EXPECT_EQ(runtime.service<QualitySettings>().qualityLevel(), c.qualityInForce);
}

// The last row is the telling one: with 1 saved and preset 5 in force, the mark must follow the
// saved 1. The others pair each choice with its own preset.
INSTANTIATE_TEST_SUITE_P(SavedOrNot, QualityMarks,
                         ::testing::Values(QualityMarkCase{1, 1, "LowQualityLight"},
                                           QualityMarkCase{2, 3, "MediumQualityLight"},
                                           QualityMarkCase{3, 5, "highQualityLight"},
                                           QualityMarkCase{1, 5, "LowQualityLight"}));

class Languages : public LevelTest {
  protected:
    // set names the list that must be shown, with the other five hidden; texts is the word the
    // widgets start with, so "Spanish" expects "Spanish 0" to "Spanish 2".
    void expectLanguage(const std::string& set, const std::string& texts) {
        for (const char* lang : {"english", "chinese", "french", "spanish", "russian", "arabic"})
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(shown(std::string(lang) + "_" + std::to_string(i)), set == lang) << lang << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(object("ScoreTellerText_" + std::to_string(k)).getComponent<Text>()->text,
                      texts + " " + std::to_string(k));
    }
};

TEST_F(Languages, SavedSpanishAtLoad) {
    keys::set(runtime.prefs(), keys::WLanguage, 3);
    load();
    expectLanguage("spanish", "Spanish");
    EXPECT_TRUE(shown("spanishLight"));
    EXPECT_FALSE(shown("englishLight"));
}

TEST_F(Languages, UnknownLanguageLeavesTheSceneAsBuilt) {
    keys::set(runtime.prefs(), keys::WLanguage, 7);
    load();
    expectLanguage("english", "English");
    EXPECT_TRUE(shown("englishLight"));
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WLanguage), 7);
}

TEST_F(Languages, EnglishRestoresAndSaves) {
    MyGameManager& m = load();
    // This overwrites the widgets' built texts, so going back to English needs a copy kept
    // elsewhere than in the widgets.
    m.russianFucntion();
    expectLanguage("russian", "Russian");
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WLanguage), 4);
    m.EnglishFucntion();
    expectLanguage("english", "English");
    EXPECT_TRUE(shown("englishLight"));
    EXPECT_FALSE(shown("russianLight"));
    EXPECT_EQ(keys::get(runtime.prefs(), keys::WLanguage), 0);
}

TEST_F(Languages, ObjectListedTwiceEndsAsTheLaterList) {
    MyGameManager& m = load();
    // english_0 is now in both lists. For English it is shown by its own list and then hidden by
    // the later arabic one; for Arabic it is hidden first and shown last.
    m.arabic.push_back(m.english[0]);
    m.EnglishFucntion();
    EXPECT_FALSE(shown("english_0"));
    m.arabicFucntion();
    EXPECT_TRUE(shown("english_0"));
}

}  // namespace
}  // namespace kerbside::testing

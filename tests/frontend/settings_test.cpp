// The settings as the menu offers them: each choice clicks, saves and applies what the
// menu can apply; the sensitivity slider saves without a click.

#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/render/quality_settings.h"
#include "engine/vehicle/vehicle_settings.h"
#include "front_end_scene.h"

namespace kerbside::testing {
namespace {

// Calls the menu's setting operations on a menu that has already started, then looks at the click
// sound, the stored key and the service the setting acts on. The parameterised cases cover the
// choices made by button; the two tests after them cover the marks and the sensitivity slider. All
// of them build on the fixture's loaded menu and emptied sound log.
class SettingsTest : public FrontEndTest {
  protected:
    // FT has to be stored before the load, or the first launch would write its defaults. The sound
    // log is cleared last, so that the counts in the tests start from zero.
    SettingsTest() {
        runtime.prefs().setInt("FT", 1);
        runtime.prefs().setInt("Sfx", 1);
        loadMenuOnly();
        runtime.service<AudioSystem>().clearPlayed();
    }
};

struct SettingCase {
    // Looked up by name on the menu and reused as the test's name, so it must be unique in the
    // list and made of characters gtest accepts.
    const char* operation;
    const char* key;
    std::string saved;  // as text: ints and strings alike
    // Judges the services after the call, for what the menu applies at once.
    std::function<bool(Runtime&)> applied;
};

class SettingChoiceTest : public SettingsTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingChoiceTest, ClicksSavesAndApplies) {
    const SettingCase& c = GetParam();
    ASSERT_TRUE(callOperation(menu(), c.operation));
    EXPECT_EQ(sounds("next"), 1u);
    const auto stored = runtime.prefs().find(c.key);
    ASSERT_TRUE(stored);
    // The store keeps typed values, so an int is turned into text before the comparison. The cases
    // use only strings and 32-bit ints; std::get would throw on another type such as a float.
    const std::string text = std::holds_alternative<std::string>(*stored)
                                 ? std::get<std::string>(*stored)
                                 : std::to_string(std::get<std::int32_t>(*stored));
    EXPECT_EQ(text, c.saved);
    EXPECT_TRUE(c.applied(runtime));
}

// Takes the preset level, not the saved choice: choice 3 runs level 5, choice 2 level 3 and choice
// 1 level 1.
bool quality(Runtime& r, int level) {
    return r.service<QualitySettings>().qualityLevel() == level;
}
// Both flags are compared, because the button controls are recognised only by wheel and tilt both
// being off.
bool steering(Runtime& r, bool wheel, bool tilt) {
    return r.service<VehicleSettings>().steeringWheel() == wheel &&
           r.service<VehicleSettings>().tilt() == tilt;
}
// For choices where the click and the saved key are all that is checked.
bool nothingElse(Runtime&) {
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SettingChoiceTest,
    ::testing::Values(
        SettingCase{"HighGraphics", "Graphics", "3", [](Runtime& r) { return quality(r, 5); }},
        SettingCase{"MediumGraphics", "Graphics", "2", [](Runtime& r) { return quality(r, 3); }},
        SettingCase{"LowGraphics", "Graphics", "1", [](Runtime& r) { return quality(r, 1); }},
        SettingCase{"SteeringControls", "Controls", "1", [](Runtime& r) { return steering(r, true, false); }},
        SettingCase{"ButtonsControls", "Controls", "2", [](Runtime& r) { return steering(r, false, false); }},
        SettingCase{"TiltControls", "Controls", "3", [](Runtime& r) { return steering(r, false, true); }},
        SettingCase{"lefthanddrive", "DrivingSide", "L", nothingElse},
        SettingCase{"righthanddrive", "DrivingSide", "R", nothingElse},
        SettingCase{"SfxOn", "Sfx", "1", [](Runtime& r) { return !r.service<AudioSystem>().paused(); }},
        SettingCase{"SfxOff", "Sfx", "0", [](Runtime& r) { return r.service<AudioSystem>().paused(); }},
        SettingCase{"Automatictrans", "SAG", "0", nothingElse},
        SettingCase{"SemiAutomatictrans", "SAG", "1", nothingElse}),
    [](const auto& test) { return std::string(test.param.operation); });

TEST_F(SettingsTest, TheChoicesLeaveTheMarksToTheNextStart) {
    runtime.prefs().setInt("Controls", 1);
    // The fixture loaded the menu before Controls was stored; only a new load lights the steering
    // mark.
    loadMenuOnly();
    menu().TiltControls();
    EXPECT_TRUE(shown("SteeringSelected"));
    EXPECT_FALSE(shown("TiltSelected"));
}

// Tilt gets twice the slider value and buttons four times, so 0.25 gives 0.5 and 1.0, while the
// key keeps the plain 0.25.
TEST_F(SettingsTest, MovingTheSliderSetsBothSensitivitiesWithoutAClick) {
    component<Slider>("SSlider").setValue(0.25f);
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().tiltSensitivity(), 0.5f);
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().buttonSensitivity(), 1.0f);
    EXPECT_FLOAT_EQ(runtime.prefs().getFloat("SV"), 0.25f);
    EXPECT_EQ(sounds("next"), 0u);

    component<Slider>("SSlider").setValue(1);
    EXPECT_FLOAT_EQ(runtime.service<VehicleSettings>().tiltSensitivity(), 2.0f);
    EXPECT_FLOAT_EQ(runtime.prefs().getFloat("SV"), 1.0f);
}

}  // namespace
}  // namespace kerbside::testing

// The player settings as the menu offers them: each choice clicks, saves its key and
// applies what the menu can apply (quality level, steering flags, sensitivities, sound).
// The marks are set from the saved keys at start-up only; the layout of the driving
// controls and the gearbox are the driving scene's business.

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/render/quality_settings.h"
#include "engine/store/preference_store.h"
#include "engine/vehicle/vehicle_settings.h"
#include "frontend/main_menu.h"
#include "frontend/scene_refs.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

// The game's low, medium and high graphics are these quality presets.
constexpr int kLowPreset = 1;
constexpr int kMediumPreset = 3;
constexpr int kHighPreset = 5;

}  // namespace

void MainMenu::applySavedSettings() {
    PreferenceStore& prefs = runtime().prefs();
    VehicleSettings& vehicle = runtime().service<VehicleSettings>();

    float sensitivity = keys::get(prefs, keys::SV);
    if (Slider* slider = refs::get(*this, SSlider, "SSlider")) {
        slider->setValueWithoutNotify(sensitivity);
        sensitivity = slider->value();
    }
    show(Cars, "Cars");
    vehicle.setTiltSensitivity(gyroVar * sensitivity);
    vehicle.setButtonSensitivity(UBVar * sensitivity);

    auto marks = [&](int chosen, std::initializer_list<std::pair<ObjectRef*, const char*>> choices) {
        int n = 1;
        for (const auto& [mark, name] : choices) refs::setActive(*this, *mark, n++ == chosen, name);
    };

    const std::int32_t graphics = keys::get(prefs, keys::Graphics);
    if (graphics >= keys::kGraphicsLow && graphics <= keys::kGraphicsHigh) {
        constexpr int presets[] = {kLowPreset, kMediumPreset, kHighPreset};
        runtime().service<QualitySettings>().setQualityLevel(presets[graphics - 1]);
        marks(graphics, {{&LowQualityLight, "LowQualityLight"},
                         {&MediumQualityLight, "MediumQualityLight"},
                         {&highQualityLight, "highQualityLight"}});
    }

    const std::int32_t controls = keys::get(prefs, keys::Controls);
    if (controls >= 1 && controls <= 3) {
        vehicle.setSteeringWheel(controls == 1);
        vehicle.setTilt(controls == 3);
        marks(controls, {{&SteeringSelected, "SteeringSelected"},
                         {&ButtonSelected, "ButtonSelected"},
                         {&TiltSelected, "TiltSelected"}});
    }

    const std::string side = keys::get(prefs, keys::DrivingSide);
    if (side == "L" || side == "R") marks(side == "L" ? 1 : 2, {{&LHS, "LHS"}, {&RHS, "RHS"}});

    const std::int32_t sfx = keys::get(prefs, keys::Sfx);
    if (sfx == 0 || sfx == 1) {
        runtime().service<AudioSystem>().setPaused(sfx == 0);
        marks(sfx == 0 ? 1 : 2, {{&sfxofflight, "sfxofflight"}, {&sfxonlight, "sfxonlight"}});
    }

    const std::int32_t gearbox = keys::get(prefs, keys::SAG);
    if (gearbox == 0 || gearbox == 1)
        marks(gearbox == 0 ? 1 : 2, {{&AutoLight, "AutoLight"}, {&SemiAutoLight, "SemiAutoLight"}});
}

void MainMenu::HighGraphics() {
    AANextFunc();
    runtime().service<QualitySettings>().setQualityLevel(kHighPreset);
    keys::set(runtime().prefs(), keys::Graphics, keys::kGraphicsHigh);
}

void MainMenu::MediumGraphics() {
    AANextFunc();
    runtime().service<QualitySettings>().setQualityLevel(kMediumPreset);
    keys::set(runtime().prefs(), keys::Graphics, keys::kGraphicsMedium);
}

void MainMenu::LowGraphics() {
    AANextFunc();
    runtime().service<QualitySettings>().setQualityLevel(kLowPreset);
    keys::set(runtime().prefs(), keys::Graphics, keys::kGraphicsLow);
}

void MainMenu::SteeringControls() {
    AANextFunc();
    runtime().service<VehicleSettings>().setSteeringWheel(true);
    runtime().service<VehicleSettings>().setTilt(false);
    keys::set(runtime().prefs(), keys::Controls, 1);
}

void MainMenu::ButtonsControls() {
    AANextFunc();
    runtime().service<VehicleSettings>().setSteeringWheel(false);
    runtime().service<VehicleSettings>().setTilt(false);
    keys::set(runtime().prefs(), keys::Controls, 2);
}

void MainMenu::TiltControls() {
    AANextFunc();
    runtime().service<VehicleSettings>().setSteeringWheel(false);
    runtime().service<VehicleSettings>().setTilt(true);
    keys::set(runtime().prefs(), keys::Controls, 3);
}

// Called whenever the slider moves; no click, or dragging would chatter.
void MainMenu::SensitivityValue() {
    Slider* slider = refs::get(*this, SSlider, "SSlider");
    if (!slider) return;
    const float position = slider->value();
    runtime().service<VehicleSettings>().setTiltSensitivity(gyroVar * position);
    runtime().service<VehicleSettings>().setButtonSensitivity(UBVar * position);
    keys::set(runtime().prefs(), keys::SV, position);
}

void MainMenu::lefthanddrive() {
    AANextFunc();
    keys::set(runtime().prefs(), keys::DrivingSide, "L");
}

void MainMenu::righthanddrive() {
    AANextFunc();
    keys::set(runtime().prefs(), keys::DrivingSide, "R");
}

void MainMenu::SfxOn() {
    AANextFunc();
    keys::set(runtime().prefs(), keys::Sfx, 1);
    runtime().service<AudioSystem>().setPaused(false);
}

void MainMenu::SfxOff() {
    AANextFunc();
    keys::set(runtime().prefs(), keys::Sfx, 0);
    runtime().service<AudioSystem>().setPaused(true);
}

void MainMenu::Automatictrans() {
    AANextFunc();
    keys::set(runtime().prefs(), keys::SAG, 0);
}

void MainMenu::SemiAutomatictrans() {
    AANextFunc();
    keys::set(runtime().prefs(), keys::SAG, 1);
}

}  // namespace kerbside

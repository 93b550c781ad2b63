// The settings buttons of the driving scene's windows. Each choice is saved at once and
// applied as far as a running lesson allows: the quality level and the gearbox change at
// once, a steering choice re-lays the controls, while a driving side chosen here waits
// for the next layout (a steering choice or the next lesson).

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/render/quality_settings.h"
#include "engine/store/preference_store.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/vehicle_settings.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

void MyGameManager::chooseGraphics(std::int32_t quality, std::int32_t graphics) {
    runtime().service<QualitySettings>().setQualityLevel(quality);
    keys::set(runtime().prefs(), keys::Graphics, graphics);
}

void MyGameManager::HighGraphics() {
    chooseGraphics(5, keys::kGraphicsHigh);
}
void MyGameManager::MediumGraphics() {
    chooseGraphics(3, keys::kGraphicsMedium);
}
void MyGameManager::LowGraphics() {
    chooseGraphics(1, keys::kGraphicsLow);
}

void MyGameManager::chooseControls(bool steeringWheel, bool tilt, std::int32_t controls) {
    auto& settings = runtime().service<VehicleSettings>();
    settings.setSteeringWheel(steeringWheel);
    settings.setTilt(tilt);
    keys::set(runtime().prefs(), keys::Controls, controls);
    LeftOrRightManual();
}

void MyGameManager::SteeringControls() {
    chooseControls(true, false, 1);
}
void MyGameManager::ButtonsControls() {
    chooseControls(false, false, 2);
}
void MyGameManager::TiltControls() {
    chooseControls(false, true, 3);
}

void MyGameManager::SensitivityValue() {
    Slider* slider = SSlider.get();
    if (!slider) {
        configError("SSlider is not set; the sensitivity is not changed");
        return;
    }
    const float position = slider->value();
    auto& settings = runtime().service<VehicleSettings>();
    settings.setTiltSensitivity(gyroVar * position);
    settings.setButtonSensitivity(UBVar * position);
    keys::set(runtime().prefs(), keys::SV, position);
}

void MyGameManager::lefthanddrive() {
    keys::set(runtime().prefs(), keys::DrivingSide, "L");
}
void MyGameManager::righthanddrive() {
    keys::set(runtime().prefs(), keys::DrivingSide, "R");
}

void MyGameManager::SfxOn() {
    keys::set(runtime().prefs(), keys::Sfx, 1);
    runtime().service<AudioSystem>().setPaused(false);
}

void MyGameManager::SfxOff() {
    keys::set(runtime().prefs(), keys::Sfx, 0);
    runtime().service<AudioSystem>().setPaused(true);
}

void MyGameManager::Automatictrans() {
    keys::set(runtime().prefs(), keys::SAG, 0);
    SemiAutomaticOFF();
}

void MyGameManager::SemiAutomatictrans() {
    keys::set(runtime().prefs(), keys::SAG, 1);
    SemiAutomatic();
}

}  // namespace kerbside

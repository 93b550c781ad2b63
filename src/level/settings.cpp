// The settings buttons of the driving scene's windows. Each choice is saved at once and
// applied as far as a running lesson allows: the quality level and the gearbox change at
// once, a steering choice re-lays the controls, while a driving side chosen here waits
// for the next layout (a steering choice or the next lesson).

#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "engine/ui/slider.h"
#include "level/my_game_manager.h"
#include "state/player_settings.h"
#include "state/saved_keys.h"

namespace kerbside {

void MyGameManager::HighGraphics() {
    settings::chooseGraphics(runtime(), keys::kGraphicsHigh);
}
void MyGameManager::MediumGraphics() {
    settings::chooseGraphics(runtime(), keys::kGraphicsMedium);
}
void MyGameManager::LowGraphics() {
    settings::chooseGraphics(runtime(), keys::kGraphicsLow);
}

void MyGameManager::chooseControls(std::int32_t controls) {
    settings::chooseControls(runtime(), controls);
    LeftOrRightManual();
}

void MyGameManager::SteeringControls() {
    chooseControls(1);
}
void MyGameManager::ButtonsControls() {
    chooseControls(2);
}
void MyGameManager::TiltControls() {
    chooseControls(3);
}

void MyGameManager::SensitivityValue() {
    Slider* slider = SSlider.get();
    if (!slider) {
        configError("SSlider is not set; the sensitivity is not changed");
        return;
    }
    settings::chooseSensitivity(runtime(), slider->value(), gyroVar, UBVar);
}

void MyGameManager::lefthanddrive() {
    keys::set(runtime().prefs(), keys::DrivingSide, "L");
}
void MyGameManager::righthanddrive() {
    keys::set(runtime().prefs(), keys::DrivingSide, "R");
}

void MyGameManager::SfxOn() {
    settings::chooseSound(runtime(), true);
}

void MyGameManager::SfxOff() {
    settings::chooseSound(runtime(), false);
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

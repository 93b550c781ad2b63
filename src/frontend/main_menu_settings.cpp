// The player settings as the menu offers them: each choice clicks, saves its key and
// applies what the menu can apply (quality level, steering flags, sensitivities, sound).
// The marks are set from the saved keys at start-up only; the layout of the driving
// controls and the gearbox are the driving scene's business. The rules themselves are
// the game's one set (state/player_settings.h), shared with the driving scene.

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "frontend/main_menu.h"
#include "state/player_settings.h"
#include "state/saved_keys.h"

namespace kerbside {

void MainMenu::applySavedSettings() {
    show(Cars);
    settings::applySavedSensitivity(runtime(), refs::get(*this, SSlider), gyroVar, UBVar);

    const settings::SettingsScreen screen{
        .lowQuality = {LowQualityLight},
        .mediumQuality = {MediumQualityLight},
        .highQuality = {highQualityLight},
        .steeringWheel = {SteeringSelected},
        .buttons = {ButtonSelected},
        .tilt = {TiltSelected},
        .leftHand = {LHS},
        .rightHand = {RHS},
        .soundOff = {sfxofflight},
        .soundOn = {sfxonlight},
        .automatic = {AutoLight},
        .semiAutomatic = {SemiAutoLight},
        .setShown = [this](const settings::Mark& mark,
                           bool shown) { refs::setActive(*this, mark.object, shown); },
    };
    settings::applySavedSettings(runtime(), screen, settings::Scope::Everything);
    settings::showSavedGearbox(runtime(), screen);
}

void MainMenu::HighGraphics() {
    AANextFunc();
    settings::chooseGraphics(runtime(), keys::kGraphicsHigh);
}

void MainMenu::MediumGraphics() {
    AANextFunc();
    settings::chooseGraphics(runtime(), keys::kGraphicsMedium);
}

void MainMenu::LowGraphics() {
    AANextFunc();
    settings::chooseGraphics(runtime(), keys::kGraphicsLow);
}

void MainMenu::SteeringControls() {
    AANextFunc();
    settings::chooseControls(runtime(), 1);
}

void MainMenu::ButtonsControls() {
    AANextFunc();
    settings::chooseControls(runtime(), 2);
}

void MainMenu::TiltControls() {
    AANextFunc();
    settings::chooseControls(runtime(), 3);
}

// Called whenever the slider moves; no click, or dragging would chatter.
void MainMenu::SensitivityValue() {
    if (Slider* slider = refs::get(*this, SSlider))
        settings::chooseSensitivity(runtime(), slider->value(), gyroVar, UBVar);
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
    settings::chooseSound(runtime(), true);
}

void MainMenu::SfxOff() {
    AANextFunc();
    settings::chooseSound(runtime(), false);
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

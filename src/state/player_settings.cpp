/*
 * Turns saved preferences into engine state and selection marks, and player choices into both
 * engine state and saved values. The choose functions take a new value, hand it to the service
 * concerned and store it. The start-up functions go the other way: they read the store, check the
 * value and then apply or mark it, writing nothing back. Both directions share the same helpers,
 * so a choice takes effect identically when made and when restored.
 */
#include "state/player_settings.h"

#include <array>
#include <initializer_list>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/vehicle_settings.h"
#include "state/saved_keys.h"

namespace kerbside::settings {

namespace {

// One row ties a stored choice to its preset. The two numbers differ: medium is stored as 2 but
// runs preset 3.
struct GraphicsChoice {
    std::int32_t graphics;
    int qualityLevel;
};
constexpr std::array<GraphicsChoice, 3> kGraphicsChoices{{
    {keys::kGraphicsLow, 1},
    {keys::kGraphicsMedium, 3},
    {keys::kGraphicsHigh, 5},
}};

// Shows the mark of choice `chosen` (1 for the first) and hides the others; 0 hides all.
void markChoice(const SettingsScreen& screen, int chosen, std::initializer_list<const Mark*> marks) {
    int n = 1;
    // The position is compared before it is incremented, so with `chosen` 2 three marks get false,
    // true, false. The order of the list therefore decides which mark belongs to which value.
    for (const Mark* mark : marks) screen.setShown(*mark, n++ == chosen);
}

// The choice the graphics marks tick: the saved one. Nullopt leaves the marks as the scene
// was built (both scenes build them all off): the saved value is no choice, or none was
// ever saved.
std::optional<std::int32_t> markedGraphics(Runtime& runtime) {
    const std::int32_t saved = keys::get(runtime.prefs(), keys::Graphics);
    // A key never written reads as 0, which no table row holds, so it ends as nullopt like any
    // other unknown number.
    if (qualityLevelFor(saved)) return saved;
    return std::nullopt;
}

// Both flags are written each time, so switching from wheel to tilt clears the wheel. Buttons, 2,
// have no flag of their own: both are simply off.
void applySteering(Runtime& runtime, std::int32_t controls) {
    VehicleSettings& vehicle = runtime.service<VehicleSettings>();
    vehicle.setSteeringWheel(controls == 1);
    vehicle.setTilt(controls == 3);
}

void applySensitivity(Runtime& runtime, float position, float tiltFactor, float buttonFactor) {
    VehicleSettings& vehicle = runtime.service<VehicleSettings>();
    // With position 0.5, a tilt factor of 4 gives 2.
    vehicle.setTiltSensitivity(tiltFactor * position);
    vehicle.setButtonSensitivity(buttonFactor * position);
}

}  // namespace

std::optional<int> qualityLevelFor(std::int32_t graphics) {
    for (const GraphicsChoice& c : kGraphicsChoices)
        if (c.graphics == graphics) return c.qualityLevel;
    return std::nullopt;
}

void chooseGraphics(Runtime& runtime, std::int32_t graphics) {
    if (const std::optional<int> level = qualityLevelFor(graphics))
        runtime.service<QualitySettings>().setQualityLevel(*level);
    keys::set(runtime.prefs(), keys::Graphics, graphics);
}

void chooseControls(Runtime& runtime, std::int32_t controls) {
    applySteering(runtime, controls);
    keys::set(runtime.prefs(), keys::Controls, controls);
}

void chooseSensitivity(Runtime& runtime, float position, float tiltFactor, float buttonFactor) {
    applySensitivity(runtime, position, tiltFactor, buttonFactor);
    keys::set(runtime.prefs(), keys::SV, position);
}

void chooseSound(Runtime& runtime, bool on) {
    keys::set(runtime.prefs(), keys::Sfx, on ? 1 : 0);
    runtime.service<AudioSystem>().setPaused(!on);
}

void applySavedSensitivity(Runtime& runtime, Slider* slider, float tiltFactor, float buttonFactor) {
    float position = keys::get(runtime.prefs(), keys::SV);
    if (slider) {
        slider->setValueWithoutNotify(position);
        // Read back because the slider may have limited the value: 1.5 on a slider ending at 1
        // applies 1. The stored value stays 1.5.
        position = slider->value();
    }
    applySensitivity(runtime, position, tiltFactor, buttonFactor);
}

void applySavedSettings(Runtime& runtime, const SettingsScreen& screen, Scope scope) {
    PreferenceStore& prefs = runtime.prefs();
    const bool everything = scope == Scope::Everything;

    if (everything) {
        if (const std::optional<int> level = qualityLevelFor(keys::get(prefs, keys::Graphics)))
            runtime.service<QualitySettings>().setQualityLevel(*level);
    }
    // The choices 1 to 3 double as positions in this list, so it must stay in low, medium, high
    // order.
    if (const std::optional<std::int32_t> marked = markedGraphics(runtime))
        markChoice(screen, *marked, {&screen.lowQuality, &screen.mediumQuality, &screen.highQuality});

    const std::int32_t controls = keys::get(prefs, keys::Controls);
    // A missing "Controls" reads 0 and fails this check, leaving flags and marks alone.
    if (controls >= 1 && controls <= 3) {
        if (everything) applySteering(runtime, controls);
        markChoice(screen, controls, {&screen.steeringWheel, &screen.buttons, &screen.tilt});
    }

    const std::string side = keys::get(prefs, keys::DrivingSide);
    if (side == "L" || side == "R")
        markChoice(screen, side == "L" ? 1 : 2, {&screen.leftHand, &screen.rightHand});

    // Here 0 is a real choice, so a key never written counts as sound off and pauses the audio.
    const std::int32_t sfx = keys::get(prefs, keys::Sfx);
    if (sfx == 0 || sfx == 1) {
        runtime.service<AudioSystem>().setPaused(sfx == 0);
        markChoice(screen, sfx == 0 ? 1 : 2, {&screen.soundOff, &screen.soundOn});
    }
}

void showSavedGearbox(Runtime& runtime, const SettingsScreen& screen) {
    const std::int32_t gearbox = keys::get(runtime.prefs(), keys::SAG);
    // Stored values start at 0 but mark positions at 1, hence the shift. A key never written reads
    // 0 and ticks automatic.
    if (gearbox == 0 || gearbox == 1)
        markChoice(screen, gearbox == 0 ? 1 : 2, {&screen.automatic, &screen.semiAutomatic});
}

}  // namespace kerbside::settings

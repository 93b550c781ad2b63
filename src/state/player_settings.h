#pragma once
// The player settings as both scenes apply them. A saved value becomes the engine's
// quality preset, the vehicle package's steering flags and sensitivities, the game's
// audio pause and the selection marks of a settings screen by the same rules in the
// menu and in the driving scene; what differs is how much of it a scene applies when
// it starts (the driving scene keeps the quality level and the steering flags the menu
// applied) and where that falls among its own start-up steps.
//
// A value that is none of a setting's choices changes nothing: not its state, not its
// marks. A "Graphics" never saved is no choice either: both scenes are built with the
// three quality marks off, so neither ticks a choice the player never made.

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/handle.h"

namespace kerbside {

class Runtime;
class SceneObject;
class Slider;

namespace settings {

// The engine quality preset of a "Graphics" choice: low, medium and high run presets 1,
// 3 and 5. Nullopt for a value that is no choice.
std::optional<int> qualityLevelFor(std::int32_t graphics);

// ---- the settings operations: each saves its choice and applies what applies at once

void chooseGraphics(Runtime& runtime, std::int32_t graphics);
// The steering flags of "Controls" 1 (wheel), 2 (buttons) or 3 (tilt).
void chooseControls(Runtime& runtime, std::int32_t controls);
// The slider's position times each scene's factors gives the tilt and the button
// steering sensitivity.
void chooseSensitivity(Runtime& runtime, float position, float tiltFactor, float buttonFactor);
void chooseSound(Runtime& runtime, bool on);

// ---- a settings screen

// One selection mark: the scene's field that holds it (its owner names it when unset).
struct Mark {
    const Handle<SceneObject>& object;
};

struct SettingsScreen {
    Mark lowQuality, mediumQuality, highQuality;
    Mark steeringWheel, buttons, tilt;
    Mark leftHand, rightHand;
    Mark soundOff, soundOn;
    Mark automatic, semiAutomatic;
    // Shows or hides a mark; each scene logs an unset one in its own way.
    std::function<void(const Mark&, bool shown)> setShown;
};

// ---- applying the saved settings when a scene starts

// The slider shows the saved "SV" and the sensitivities follow the position it took (a
// slider keeps a value inside its range); without a slider the saved value is applied
// as it is.
void applySavedSensitivity(Runtime& runtime, Slider* slider, float tiltFactor, float buttonFactor);

enum class Scope {
    // The menu: the quality level and the steering flags too.
    Everything,
    // The driving scene: marks and the audio pause only.
    MarksAndSound,
};

// The marks of graphics, controls, driving side and sound, with the audio pause; and
// with Scope::Everything the quality level and the steering flags before their marks.
void applySavedSettings(Runtime& runtime, const SettingsScreen& screen, Scope scope);
// The gearbox marks: the driving scene shows them once its controls are laid out.
void showSavedGearbox(Runtime& runtime, const SettingsScreen& screen);

}  // namespace settings
}  // namespace kerbside

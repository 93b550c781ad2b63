#pragma once
// DeviceInput: the keyboard and the gamepad of this run (runtime.service<DeviceInput>()),
// and what they do to the player's car. The car is the newest one switched on
// (vehicle_registry.h); it gets the devices' input as its keyboard-and-gamepad source
// (VehicleController::setInput), so the on-screen controls, an autopilot and scripts
// keep theirs. Gear keys and buttons shift once per press, at once.
//
// The devices speak only when they have something to say: a car gets a new input when
// a key or pad value changes what they ask, or when a newer car takes over (the one
// left behind is let go). While nothing is held they leave a car's keyboard source to
// whoever else sets it (a button bound to SetThrottle). Made on first use; from then on
// it also checks for a newer car at every fixed step.
//
// While a full-screen advert covers the game (pointer_input.h) the devices ask nothing of
// the car and presses shift no gear and tap no button; what is still held when it closes
// drives again from the next fixed step.
//
// A panel that listens to the devices itself (the pause window's Controls panel: its
// key and pad navigation, and the wait for the key to remap) sets a listener while it is
// up. Every key and pad button going down, and every pad axis pushed past half its
// travel, goes to it first; a press it takes does nothing else (it is not held, shifts
// no gear and taps no button, so the key being bound neither pauses nor sounds the
// horn), and while it listens the devices ask nothing of the car. With no listener the
// press goes to the topmost window up (window_navigation.h), which takes the arrows,
// Enter and the like to move among and press its buttons.
//
// While an input field is being edited (TextEntry, text_entry.h) every press goes to it
// before any listener or window: Backspace and the keys that end the edit act on the
// field, the rest do nothing, and the devices ask nothing of the car.
//
// The layout in force is the player's input.json (bindings_file.h); one changed in the
// game is written back there at once (keepBindings) when the run has a data folder.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/handle.h"
#include "engine/input/device_state.h"
#include "engine/input/drive_bindings.h"
#include "engine/vehicle/vehicle_input.h"

namespace kerbside {

class Runtime;
class TextEntry;
class VehicleController;

// A key or pad control going down, for a listening panel. An axis is pushed past half
// its travel: `value` is where it is (negative for a stick pushed left or up).
struct DevicePress {
    std::optional<Key> key;
    std::optional<PadButton> button;
    std::optional<PadAxis> axis;
    float value = 0;
};

class DeviceInput {
  public:
    explicit DeviceInput(Runtime& runtime);
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    void setKey(Key key, bool down);
    void setPadButton(PadButton button, bool down);
    void setPadAxis(PadAxis axis, float value);
    // Every key up: the window lost the keyboard, and will not hear the keys let go.
    void releaseKeyboard();
    // Every pad control let go: the pad was unplugged.
    void releaseGamepad();

    const KeyboardState& keyboard() const { return keys_; }
    const GamepadState& gamepad() const { return pad_; }
    const DriveBindings& bindings() const { return bindings_; }
    void setBindings(DriveBindings bindings);

    // Where keepBindings writes input.json; without one, a layout changed in the game
    // lasts for the run.
    void setLayoutFolder(std::filesystem::path dataDir) { layoutFolder_ = std::move(dataDir); }
    const std::optional<std::filesystem::path>& layoutFolder() const { return layoutFolder_; }
    // The layout in force from now, and saved: empty on success, else what failed
    // (logged, naming the file; the file on disk is left as it was).
    std::string keepBindings(DriveBindings bindings);

    // Returns true for a press it took. Replaces any listener before it.
    using Listener = std::function<bool(const DevicePress&)>;
    void setListener(Listener listener);
    void clearListener();
    bool listening() const { return static_cast<bool>(listener_); }

    // What the devices ask of a car now.
    VehicleInput driveInput() const;
    // The car they drive: the newest switched on; null when there is none.
    VehicleController* drivenCar() const;
    // Hands the car the devices' input when it changed or the car did.
    void apply();

  private:
    void shift(GearShift gear);
    bool covered() const;
    // The text entry while a field is being edited, else null.
    TextEntry* editingText() const;
    void editKey(TextEntry& entry, const DevicePress& press);
    // True when a listener took the press.
    bool offer(const DevicePress& press);

    Runtime& runtime_;
    KeyboardState keys_;
    GamepadState pad_;
    DriveBindings bindings_ = defaultDriveBindings();
    std::optional<std::filesystem::path> layoutFolder_;
    Listener listener_;
    Handle<VehicleController> driving_;
    VehicleInput given_;  // what driving_ was last given
};

}  // namespace kerbside

#pragma once
// ControlsRemap: the pause window's Controls panel as a place to remap the keys and the
// pad. Each control's keyboard and pad entries are buttons calling "Listen" with
// "keyboard gas" or "gamepad horn"; the panel then shows its prompt (naming the control)
// and waits for the
// next key, or pad button or stick, and binds it by the rule of remap.h: it moves to
// this control (the one that had it shows "-"), a pad axis swaps. Escape (or the pad's
// Start, or the prompt's Cancel) gives up the wait; "ResetToDefaults" puts the whole
// layout back. Every change takes effect at once and is saved to input.json at once
// (DeviceInput::keepBindings); a failed save shows `notSaved` and keeps the old file.
//
// While the panel is up it hears the keyboard and the pad before the game does
// (DeviceInput's listener), so it works without a mouse: the arrows, WASD, the d-pad
// and the left stick move the selection (framed on screen) between its buttons by the
// rule of ui_navigation.h, Enter, Space or the pad's A press the one selected, and
// Escape, Backspace or the pad's B or Start close the panel through `closeButton`. The key being bound is
// never heard by the game too.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/input/device_input.h"
#include "engine/input/window_navigation.h"

namespace kerbside {

class ControlsRemap : public Component {
  public:
    static constexpr const char* kTypeName = "ControlsRemap";
    static void reflect(TypeBuilder<ControlsRemap>& t);

    Handle<SceneObject> prompt;         // shown while waiting: it covers the panel
    Handle<SceneObject> keyPrompt;      // its words when a key is awaited
    Handle<SceneObject> padPrompt;      // its words when a pad control is
    Handle<SceneObject> notSaved;       // shown while the layout in force is not on disk
    Handle<SceneObject> firstSelected;  // where the keys' selection starts
    Handle<SceneObject> closeButton;    // pressed by Escape, Backspace, B or Start
    // While waiting, the Text on `promptControl` shows the name of the control awaited,
    // copied from the label whose object id is `controlLabels` + the control ("gas"), so
    // it is in the language shown.
    Handle<SceneObject> promptControl;
    std::string controlLabels;

    void onEnable() override;
    void onDisable() override;

    // "keyboard CONTROL" or "gamepad CONTROL": waits for the input to bind there.
    void Listen(std::string entry);
    void CancelListen();
    void ResetToDefaults();

    // Waiting for a key ("keyboard") or a pad control ("gamepad"), else empty.
    std::string waitingFor() const;
    // A key or pad press as the devices hand it over; true when the panel took it.
    bool hear(const DevicePress& press);

  private:
    struct Wait {
        std::string control;
        bool keyboard = true;
    };

    bool heardWhileWaiting(const DevicePress& press);
    bool navigate(const DevicePress& press);
    void keep(const DriveBindings& bindings, const std::string& what);
    void showPrompt();
    void refreshEntries();
    bool moveSelection(Vec2 direction);
    bool pressSelected();
    void close();

    std::optional<Wait> wait_;
    SelectionOpener opener_;  // selected when the panel opened
};

}  // namespace kerbside

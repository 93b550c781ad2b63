#pragma once
// The windows over the game used with the keys or the pad alone. A window that takes
// them carries a NavigableWindow (its scene fields: "firstSelected", the button the
// keys start on, and "backButton", the one Backspace or the pad's B press to leave).
// While one is up, the keys and the pad belong to the topmost of them, the one drawn
// last: the arrows, WASD, the d-pad and the left stick move the selection (framed on
// screen) among its buttons and fields that a tap could reach now, by the rule of
// ui_navigation.h; Enter, Space and the pad's A tap the one selected at its centre; and
// Backspace or B tap its back button. A widget under another window or an advert is
// never chosen, so under an advert nothing moves. While no such window is up the keys
// drive the car as bound and nothing is selected.
//
// DeviceInput offers the window every key and pad press that no listening panel took
// (the Controls panel listens for itself); one the window takes does nothing else.
// Other presses (the pause key, which resumes from the pause window) go on as bound.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/input/device_input.h"

namespace kerbside {

class NavigableWindow : public Component {
  public:
    static constexpr const char* kTypeName = "NavigableWindow";
    static void reflect(TypeBuilder<NavigableWindow>& t);

    Handle<SceneObject> firstSelected;  // null: its first button
    Handle<SceneObject> backButton;     // null: Backspace and B do nothing here

    // A window going away takes the keys' framed selection with it, so nothing is
    // framed while the car is driven.
    void onDisable() override;
};

// The topmost window up now, or null while none is (the car is being driven).
NavigableWindow* topmostWindow(Runtime& runtime);

// A key or pad press for the topmost window; true when it took it.
bool navigateWindow(Runtime& runtime, const DevicePress& press);

}  // namespace kerbside

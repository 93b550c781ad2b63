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
// drive the car as bound and nothing is framed. A window the keys close (the sheet
// view over the pause window) hands their frame back to the button that opened it.
//
// DeviceInput offers the window every key and pad press that no listening panel took
// (the Controls panel listens for itself); one the window takes does nothing else.
// Other presses (the pause key, which resumes from the pause window) go on as bound.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/input/device_input.h"

namespace kerbside {

class NavigableWindow;

// The widget selected when a panel or window opened over a window, to frame again when
// the keys close it. Only while the window under stayed up all along: a menu window
// opened by a back arrow does not send the keys back to that arrow.
struct SelectionOpener {
    Handle<SceneObject> widget;
    Handle<NavigableWindow> window;  // the window it is in
    std::uint64_t shown = 0;         // that window's showings then
};

class NavigableWindow : public Component {
  public:
    static constexpr const char* kTypeName = "NavigableWindow";
    static void reflect(TypeBuilder<NavigableWindow>& t);

    Handle<SceneObject> firstSelected;  // null: its first button
    Handle<SceneObject> backButton;     // null: Backspace and B do nothing here

    void onEnable() override;
    // How many times it has been shown: a window shown again is not the one left.
    std::uint64_t showings() const { return showings_; }
    const SelectionOpener& opener() const { return opener_; }

  private:
    std::uint64_t showings_ = 0;
    SelectionOpener opener_;
};

// The topmost window up now, or null while none is (the car is being driven).
NavigableWindow* topmostWindow(Runtime& runtime);

// The selection now, and the window it is in, for returnSelection.
SelectionOpener currentOpener(Runtime& runtime);
// After the keys closed a panel: frames the opener again when its window stayed up and
// is the topmost, and the opener can still be tapped. False, changing nothing, otherwise.
bool returnSelection(Runtime& runtime, const SelectionOpener& opener);

// A key or pad press for the topmost window; true when it took it.
bool navigateWindow(Runtime& runtime, const DevicePress& press);

}  // namespace kerbside

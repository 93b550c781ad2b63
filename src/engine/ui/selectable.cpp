/*
 * Derives a widget's look from the event system each time it is asked, keeping nothing in the
 * widget, so there is no stored state to update. stateColor turns the result of state() into one
 * of the five colour fields.
 */
#include "engine/ui/selectable.h"

#include "engine/core/runtime.h"
#include "engine/ui/event_system.h"

namespace kerbside {

void Selectable::select() {
    runtime().service<EventSystem>().setSelectedGameObject(&gameObject());
}

SelectionState Selectable::state() const {
    if (!isInteractable()) return SelectionState::Disabled;
    const EventSystem& events = runtime().service<EventSystem>();
    const SceneObject* self = &gameObject();
    // The order of the tests is the priority: a widget both held and pointed at shows pressed, and
    // a selected one under the pointer shows highlighted.
    if (events.isPressed(*self)) return SelectionState::Pressed;
    if (events.pointedGameObject().get() == self) return SelectionState::Highlighted;
    if (events.currentSelectedGameObject().get() == self) return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    switch (state()) {
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Selected:
            return selectedColor;
        case SelectionState::Disabled:
            return disabledColor;
        case SelectionState::Normal:
            break;
    }
    return normalColor;
}

}  // namespace kerbside

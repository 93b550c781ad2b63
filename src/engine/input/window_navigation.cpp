/*
 * Drives the topmost window from key and pad presses. navigateWindow sorts a press into back,
 * confirm or a direction, then moves the selection or taps a widget. A window being enabled
 * records the widget selected at that moment and the window around it, so that tapForKeys can hand
 * the selection back once a press has closed it. That record holds handles and a showing count,
 * and returnSelection refuses it when either object is gone or the window has been shown again
 * since.
 */
#include "engine/input/window_navigation.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_action.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace kerbside {

namespace {

// The window's buttons and fields a tap at their centre would reach now, in hierarchy
// order. A slider is left out: a tap at its centre would set it half way.
std::vector<SceneObject*> reachable(Runtime& runtime, SceneObject& window) {
    std::vector<SceneObject*> out;
    window.walk([&](SceneObject& object) {
        if (!object.activeInHierarchy()) return true;
        const Button* button = object.getComponent<Button>();
        const InputField* field = object.getComponent<InputField>();
        const bool usable = (button && button->isInteractable()) || (field && field->isInteractable());
        if (usable && tapReaches(runtime, object)) out.push_back(&object);
        return true;
    });
    return out;
}

// Taps the widget as a finger would, for the keys: a button that stays up keeps its
// frame, and a press that closed the window frames the button that opened it.
void tapForKeys(Runtime& runtime, SceneObject& widget, const NavigableWindow& window) {
    // Taken before the tap, which may close or destroy the widget and its window. Afterwards only
    // these copies are used, not the references.
    const Handle<SceneObject> pressed = widget.handle();
    const Handle<NavigableWindow> in = handleOf(window);
    const SelectionOpener opener = window.opener();
    if (!tapCentre(runtime, widget)) return;
    EventSystem& events = runtime.service<EventSystem>();
    SceneObject* still = pressed.get();
    // Skipped when the press moved the selection elsewhere, so that choice stands.
    if (still && still->activeInHierarchy() && events.currentSelectedGameObject().get() == still) {
        events.setSelectedGameObject(still);
        return;
    }
    const NavigableWindow* closed = in.get();
    // A window that is gone and one merely disabled both count as closed.
    if (!closed || !closed->isActiveAndEnabled()) returnSelection(runtime, opener);
}

}  // namespace

void NavigableWindow::reflect(TypeBuilder<NavigableWindow>& t) {
    t.field("firstSelected", &NavigableWindow::firstSelected);
    t.field("backButton", &NavigableWindow::backButton);
}

void NavigableWindow::onEnable() {
    // Stops at the top instead of wrapping round to counts already used.
    if (showings_ < UINT64_MAX) ++showings_;
    opener_ = currentOpener(runtime());
}

NavigableWindow* topmostWindow(Runtime& runtime) {
    NavigableWindow* top = nullptr;
    for (SceneObject* canvas : canvasesInDrawOrder(runtime)) {
        canvas->walk([&](SceneObject& object) {
            if (!object.activeInHierarchy()) return true;
            // Each match replaces the one before, so the last enabled window met in the canvas
            // drawn latest wins.
            for (NavigableWindow* window : object.getComponents<NavigableWindow>())
                if (window->enabled()) top = window;
            return true;
        });
    }
    return top;
}

SelectionOpener currentOpener(Runtime& runtime) {
    const EventSystem* events = runtime.findService<EventSystem>();
    SceneObject* widget = events ? events->currentSelectedGameObject().get() : nullptr;
    if (!widget) return {};
    // Takes the closest active window around the widget, passing over disabled ones. A selection
    // outside such a window gives an empty opener, which returnSelection turns down.
    for (SceneObject* o = widget; o; o = o->parent())
        if (NavigableWindow* window = o->getComponent<NavigableWindow>();
            window && window->isActiveAndEnabled())
            return {widget->handle(), handleOf(*window), window->showings()};
    return {};
}

bool returnSelection(Runtime& runtime, const SelectionOpener& opener) {
    SceneObject* widget = opener.widget.get();
    const NavigableWindow* window = opener.window.get();
    // If the window was on its 3rd showing when the opener was recorded and is now on its 4th, the
    // selection is not put back.
    if (!widget || !window || window != topmostWindow(runtime) || window->showings() != opener.shown)
        return false;
    if (!widget->activeInHierarchy() || !tapReaches(runtime, *widget)) return false;
    runtime.service<EventSystem>().setSelectedGameObject(widget);
    return true;
}

bool navigateWindow(Runtime& runtime, const DevicePress& press) {
    const std::optional<Vec2> way = navigationWay(press);
    const bool confirm = confirmsSelection(press);
    const bool back = goesBack(press);
    if (!way && !confirm && !back) return false;
    NavigableWindow* window = topmostWindow(runtime);
    if (!window) return false;
    if (back) {
        // Going back taps the window's own button, so the key does what the button does. Without
        // an active one the press is still used up.
        if (SceneObject* leave = window->backButton.get(); leave && leave->activeInHierarchy())
            tapForKeys(runtime, *leave, *window);
        return true;
    }
    EventSystem& events = runtime.service<EventSystem>();
    const std::vector<SceneObject*> widgets = reachable(runtime, window->gameObject());
    SceneObject* selected = selectedAmong(events, widgets);
    // A confirm with nothing selected or framed only shows the selection and presses nothing. The
    // zero way is then just a filler: moveSelection returns before reading it in both cases.
    if (way || !selected || !events.selectionShown())
        moveSelection(events, widgets, window->firstSelected.get(), way.value_or(Vec2{0, 0}));
    else
        tapForKeys(runtime, *selected, *window);
    return true;
}

}  // namespace kerbside

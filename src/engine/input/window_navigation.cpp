#include "engine/input/window_navigation.h"

#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_action.h"
#include "engine/input/pointer_input.h"
#include "engine/input/ui_navigation.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/event_system.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/input_field.h"

namespace kerbside {

namespace {

bool within(const SceneObject* hit, const SceneObject& target) {
    for (const SceneObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

// The window's buttons and fields a tap at their centre would reach now, in hierarchy
// order. A slider is left out: a tap at its centre would set it half way.
std::vector<SceneObject*> reachable(Runtime& runtime, SceneObject& window) {
    std::vector<SceneObject*> out;
    window.walk([&](SceneObject& object) {
        if (!object.activeInHierarchy()) return true;
        const Button* button = object.getComponent<Button>();
        const InputField* field = object.getComponent<InputField>();
        const bool usable = (button && button->isInteractable()) || (field && field->isInteractable());
        if (!usable) return true;
        if (const std::optional<Vec2> centre = screenCentre(object))
            if (within(hitTest(runtime, *centre), object)) out.push_back(&object);
        return true;
    });
    return out;
}

// Taps the selected widget as a finger would; a button that stays up keeps its frame.
void pressSelected(Runtime& runtime, SceneObject& selected) {
    const Handle<SceneObject> pressed = selected.handle();
    if (!tapCentre(runtime, selected)) return;
    EventSystem& events = runtime.service<EventSystem>();
    SceneObject* still = pressed.get();
    if (still && still->activeInHierarchy() && events.currentSelectedGameObject().get() == still)
        events.setSelectedGameObject(still);
}

void pressBack(Runtime& runtime, const NavigableWindow& window) {
    SceneObject* back = window.backButton.get();
    if (back && back->activeInHierarchy()) tapCentre(runtime, *back);
}

}  // namespace

void NavigableWindow::reflect(TypeBuilder<NavigableWindow>& t) {
    t.field("firstSelected", &NavigableWindow::firstSelected);
    t.field("backButton", &NavigableWindow::backButton);
}

void NavigableWindow::onDisable() {
    EventSystem* events = runtime().findService<EventSystem>();
    if (!events) return;
    // Only a selection the keys made: one a tap (or a key's tap) made is what the game
    // reads to know which button was pressed, and may be read as the window goes.
    SceneObject* selected = events->currentSelectedGameObject().get();
    if (events->selectionShown() && within(selected, gameObject())) events->setSelectedGameObject(nullptr);
}

NavigableWindow* topmostWindow(Runtime& runtime) {
    NavigableWindow* top = nullptr;
    for (SceneObject* canvas : canvasesInDrawOrder(runtime)) {
        canvas->walk([&](SceneObject& object) {
            if (!object.activeInHierarchy()) return true;
            for (NavigableWindow* window : object.getComponents<NavigableWindow>())
                if (window->enabled()) top = window;
            return true;
        });
    }
    return top;
}

bool navigateWindow(Runtime& runtime, const DevicePress& press) {
    const std::optional<Vec2> way = navigationWay(press);
    const bool confirm = confirmsSelection(press);
    const bool back = goesBack(press);
    if (!way && !confirm && !back) return false;
    NavigableWindow* window = topmostWindow(runtime);
    if (!window) return false;
    if (back) {
        pressBack(runtime, *window);
        return true;
    }
    EventSystem& events = runtime.service<EventSystem>();
    const std::vector<SceneObject*> widgets = reachable(runtime, window->gameObject());
    SceneObject* selected = selectedAmong(events, widgets);
    if (way || !selected || !events.selectionShown())
        moveSelection(events, widgets, window->firstSelected.get(), way.value_or(Vec2{0, 0}));
    else
        pressSelected(runtime, *selected);
    return true;
}

}  // namespace kerbside

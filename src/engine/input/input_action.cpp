/*
 * Lets a key or pad action press an on-screen button: it finds an InputAction carrying the
 * action's name and clicks the centre of its object, provided the hit test says a tap there would
 * land on it.
 */
#include "engine/input/input_action.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"
#include "engine/input/ui_navigation.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/hit_test.h"

namespace kerbside {

void InputAction::reflect(TypeBuilder<InputAction>& t) {
    t.field("action", &InputAction::action);
}

bool tapReaches(Runtime& runtime, const SceneObject& target) {
    const std::optional<Vec2> centre = screenCentre(target);
    return centre && within(hitTest(runtime, *centre), target);
}

bool tapCentre(Runtime& runtime, SceneObject& target) {
    if (runtime.service<PointerInput>().blocked() || !tapReaches(runtime, target)) return false;
    runtime.service<EventSystem>().click(*screenCentre(target));
    return true;
}

bool pressAction(Runtime& runtime, std::string_view action) {
    if (runtime.service<PointerInput>().blocked()) return false;
    bool pressed = false;
    runtime.scenes().forEachLoaded([&](Scene& scene) {
        for (InputAction* mark : scene.findObjectsOfType<InputAction>()) {
            // The callback returns nothing to end the walk, so once `pressed` is true the
            // remaining marks fall through. A covered button leaves it false and the next match is
            // tried.
            if (pressed || !mark->enabled() || mark->action != action) continue;
            pressed = tapCentre(runtime, mark->gameObject());
        }
    });
    return pressed;
}

}  // namespace kerbside

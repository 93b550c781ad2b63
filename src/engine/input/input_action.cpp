#include "engine/input/input_action.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

namespace {

bool within(const SceneObject* hit, const SceneObject& target) {
    for (const SceneObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

}  // namespace

void InputAction::reflect(TypeBuilder<InputAction>& t) {
    t.field("action", &InputAction::action);
}

bool tapCentre(Runtime& runtime, SceneObject& target) {
    if (runtime.service<PointerInput>().blocked()) return false;
    const RectTransform* rect = target.getComponent<RectTransform>();
    const std::optional<Rect> onScreen = rect ? rect->screenRect() : std::nullopt;
    if (!onScreen) return false;
    const Vec2 centre = onScreen->min() + onScreen->size() * 0.5f;
    if (!within(hitTest(runtime, centre), target)) return false;
    runtime.service<EventSystem>().click(centre);
    return true;
}

bool pressAction(Runtime& runtime, std::string_view action) {
    if (runtime.service<PointerInput>().blocked()) return false;
    bool pressed = false;
    runtime.scenes().forEachLoaded([&](Scene& scene) {
        for (InputAction* mark : scene.findObjectsOfType<InputAction>()) {
            if (pressed || !mark->enabled() || mark->action != action) continue;
            pressed = tapCentre(runtime, mark->gameObject());
        }
    });
    return pressed;
}

}  // namespace kerbside

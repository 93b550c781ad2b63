/*
 * Routes a pointer press from a screen point to a widget and remembers what is selected, pressed
 * and pointed at. click() hit-tests the point, climbs from the object hit to a Selectable, tells
 * TextEntry and then acts by widget type; drag() works on whatever click() or other code left
 * selected. Objects are held through handles, so one that has been destroyed reads as null.
 */
#include "engine/ui/event_system.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_entry.h"

namespace kerbside {

namespace {

// A switched-off Selectable is passed over and the climb goes on. One that is on but not
// interactable ends it, so click() clears the selection and no parent gets the press.
Selectable* selectableAt(SceneObject& hit) {
    for (SceneObject* o = &hit; o; o = o->parent())
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

// Left to right across the slider's rect.
void slideTo(Slider& slider, Vec2 screenPoint) {
    const auto* rt = slider.gameObject().getComponent<RectTransform>();
    const auto rect = rt ? rt->screenRect() : std::nullopt;
    // Guards the division below. With a rect at x 100 and width 200, a point at 150 gives 0.25; a
    // point beyond either end gives a value outside 0..1, which is passed on as it is.
    if (!rect || !(rect->width > 0)) return;
    slider.setNormalizedValue((screenPoint.x - rect->x) / rect->width);
}

}  // namespace

void EventSystem::setSelectedGameObject(SceneObject* object) {
    selected_ = object ? object->handle() : nullptr;
    selectedByPointer_ = false;
}

Handle<SceneObject> EventSystem::pressedGameObject() const {
    // Newest first, skipping objects that were destroyed while held.
    for (auto it = pressed_.rbegin(); it != pressed_.rend(); ++it)
        if (it->get()) return *it;
    return nullptr;
}

void EventSystem::setPressedGameObject(SceneObject* object) {
    pressed_.clear();
    if (object) pressed_.push_back(object->handle());
}

void EventSystem::setPressedGameObjects(const std::vector<SceneObject*>& objects) {
    pressed_.clear();
    for (SceneObject* o : objects)
        if (o) pressed_.push_back(o->handle());
}

bool EventSystem::isPressed(const SceneObject& object) const {
    for (const Handle<SceneObject>& h : pressed_)
        if (h.get() == &object) return true;
    return false;
}

void EventSystem::setPointedGameObject(SceneObject* object) {
    pointed_ = object ? object->handle() : nullptr;
}

SceneObject* EventSystem::click(Vec2 screenPoint) {
    SceneObject* hit = hitTest(runtime_, screenPoint);
    Selectable* target = hit ? selectableAt(*hit) : nullptr;
    // Starts editing a field, or ends the edit before a button sees the press.
    runtime_.service<TextEntry>().clicked(target && target->isInteractable() ? target : nullptr);
    if (!target || !target->isInteractable()) {
        setSelectedGameObject(nullptr);
        return hit;
    }
    if (auto* button = dynamic_cast<Button*>(target)) {
        button->press();
        // Set after the press, because setSelectedGameObject() resets this flag to false.
        selectedByPointer_ = true;
        return hit;
    }
    setSelectedGameObject(&target->gameObject());
    selectedByPointer_ = true;
    if (auto* slider = dynamic_cast<Slider*>(target)) slideTo(*slider, screenPoint);
    return hit;
}

void EventSystem::drag(Vec2 screenPoint) {
    SceneObject* selected = selected_.get();
    // Only x is checked, since slideTo() never reads y.
    if (!selected || !std::isfinite(screenPoint.x)) return;
    auto* slider = selected->getComponent<Slider>();
    if (slider && slider->isInteractable()) slideTo(*slider, screenPoint);
}

}  // namespace kerbside

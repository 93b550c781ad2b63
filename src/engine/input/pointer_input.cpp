/*
 * Turns the presses, moves and releases of pointers into holds, drags and clicks on the UI. A
 * press in the game runs one hit test, and grab() records what it found as a grip and an object
 * handle; move() and up() then act on that record. The list of pointers is the shared state: the
 * pressed looks are rebuilt from it, while the driving controls are told separately when a hold or
 * the wheel changes. A load or a cover can arrive between events, so it is checked on input and
 * again at the end of the frame.
 */
#include "engine/input/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/active_input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/hold_control.h"
#include "engine/vehicle/vehicle_mobile_controls.h"

namespace kerbside {

namespace {

// The first switched-on component of type T on the object hit or one of its parents.
template <class T>
T* under(SceneObject* hit) {
    // The nearest object wins: a hit on a label inside a button climbs to the button. With nothing
    // hit the loop does not run and the answer is null.
    for (SceneObject* o = hit; o; o = o->parent())
        for (T* c : o->getComponents<T>())
            if (c->enabled()) return c;
    return nullptr;
}

SceneObject* holdAt(Runtime& runtime, Vec2 point) {
    HoldControl* hold = under<HoldControl>(hitTest(runtime, point));
    return hold ? &hold->gameObject() : nullptr;
}

SceneObject* selectableAt(Runtime& runtime, Vec2 point) {
    Selectable* target = under<Selectable>(hitTest(runtime, point));
    return target ? &target->gameObject() : nullptr;
}

// The widget sits on a switched-on canvas that takes the game's input (an advert's).
bool onInputBlockingCanvas(SceneObject& widget) {
    // The climb goes on past a canvas that does not qualify, so a plain canvas nested in a
    // blocking one still counts.
    for (SceneObject* o = &widget; o; o = o->parent())
        if (const Canvas* canvas = o->getComponent<Canvas>())
            if (canvas->blocksInput && canvas->isActiveAndEnabled()) return true;
    return false;
}

bool finitePoint(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

PointerInput::PointerInput(Runtime& runtime) : runtime_(runtime) {
    // A cover or a load that comes while fingers are down lets go of what they hold.
    runtime_.addEndOfFrameHook([this] {
        // The empty list is tested first, so a frame with no pointer down does not ask the cover
        // callback here.
        if (!pointers_.empty() && blocked()) releaseUnderCover();
    });
}

bool PointerInput::blocked() const {
    return runtime_.scenes().loading() || covered();
}

// The result points into the vector, so it holds only until a pointer is added or erased.
PointerInput::Pointer* PointerInput::find(PointerId id) {
    const auto it =
        std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
    return it == pointers_.end() ? nullptr : &*it;
}

const PointerInput::Pointer* PointerInput::find(PointerId id) const {
    return const_cast<PointerInput*>(this)->find(id);
}

bool PointerInput::down(PointerId id, Vec2 screenPoint) {
    // The old press ends at its last point, so a tap still over its widget clicks before the new
    // press begins.
    if (find(id)) up(id, std::nullopt);
    if (!finitePoint(screenPoint)) {
        runtime_.log().error("PointerInput: pointer " + std::to_string(id) +
                             " went down at a point that is not a number");
        return false;
    }
    if (blocked()) {
        // The cover or load may have come since the last end-of-frame hook, so what is still held
        // goes first.
        releaseAll();
        return !runtime_.scenes().loading() && tapOnCover(id, screenPoint);
    }
    runtime_.service<ActiveInput>().used(ActiveInput::Source::Screen);
    // Stored before grab(), which writes the grip and the object into the stored entry.
    pointers_.push_back({id, screenPoint});
    grab(pointers_.back());
    if (id == kMouse) pointAt(screenPoint);
    showPressed();
    return true;
}

// What the pointer takes where it went down: one hit test decides it.
void PointerInput::grab(Pointer& p) {
    SceneObject* hit = hitTest(runtime_, p.at);
    // Holds are looked for before selectables, so a control that is also a Button is held, not
    // just tapped.
    if (HoldControl* hold = under<HoldControl>(hit)) {
        SceneObject* control = &hold->gameObject();
        // A handle is kept, not a pointer, because the object may go while the finger is down;
        // later steps test it for null.
        p.object = control->handle();
        if (auto* wheel = dynamic_cast<SteeringWheelControl*>(hold)) {
            p.grip = Grip::Wheel;
            wheel->pressAt(p.at);
        } else {
            p.grip = Grip::Hold;
            hold->press();
        }
        // The click is sent here because letGo() clicks only for a Tap grip.
        if (control->getComponent<Button>()) runtime_.service<EventSystem>().click(p.at);
        controlsChanged();
        return;
    }
    Selectable* target = under<Selectable>(hit);
    SceneObject* widget = target ? &target->gameObject() : nullptr;
    // The cast of a null target is null too, so a press on nothing falls through to the tap below.
    if (dynamic_cast<Slider*>(target)) {
        p.grip = Grip::Slider;
        p.object = widget->handle();
        runtime_.service<EventSystem>().click(p.at);
        return;
    }
    // A press on nothing is still a tap, with an empty handle: it clicks only if it also lifts
    // over no widget.
    p.grip = Grip::Tap;
    p.object = widget ? widget->handle() : Handle<SceneObject>();
}

bool PointerInput::tapOnCover(PointerId id, Vec2 screenPoint) {
    Selectable* target = under<Selectable>(hitTest(runtime_, screenPoint));
    // A widget of the game that the hit test still finds is refused here; only those on a blocking
    // canvas pass.
    if (!target || !onInputBlockingCanvas(target->gameObject())) return false;
    Pointer p{id, screenPoint};
    p.grip = Grip::Tap;
    p.object = target->gameObject().handle();
    p.onCover = true;
    pointers_.push_back(p);
    showPressed();
    return true;
}

void PointerInput::move(PointerId id, Vec2 screenPoint) {
    if (!finitePoint(screenPoint)) return;
    // Done before the lookup, since a mouse with no button down is not in the list.
    if (id == kMouse) pointAt(screenPoint);
    Pointer* p = find(id);
    if (!p) return;
    if (p->onCover) {
        p->at = screenPoint;  // a tap: it clicks only if it lifts on the same widget
        showPressed();
        return;
    }
    if (blocked()) {
        releaseUnderCover();
        return;
    }
    p->at = screenPoint;
    SceneObject* held = p->object.get();
    switch (p->grip) {
        case Grip::Wheel:
            if (held) held->getComponent<SteeringWheelControl>()->dragTo(screenPoint);
            controlsChanged();
            break;
        case Grip::Hold: {
            // A finger slid from one pedal or button onto another, or off them all.
            SceneObject* now = holdAt(runtime_, screenPoint);
            // Also true when the held control is gone and the finger is over none: both are null.
            if (now == held) break;
            // The wheel starts from pressAt(), which only grab() calls, so a finger sliding onto
            // it counts as off every control.
            if (now && now->getComponent<SteeringWheelControl>()) now = nullptr;
            if (held) held->getComponent<HoldControl>()->releasePress();
            if (now) now->getComponent<HoldControl>()->press();
            p->object = now ? now->handle() : Handle<SceneObject>();
            // The grip is given up for good: sliding back onto the pedal presses nothing until the
            // finger lifts and goes down again.
            if (!now) p->grip = Grip::Nothing;
            controlsChanged();
            break;
        }
        case Grip::Slider:
            runtime_.service<EventSystem>().drag(screenPoint);
            break;
        case Grip::Tap:
        case Grip::Nothing:
            break;
    }
    showPressed();
}

void PointerInput::mouseLeft() {
    pointAt(std::nullopt);
}

void PointerInput::up(PointerId id, std::optional<Vec2> screenPoint) {
    Pointer* p = find(id);
    if (!p) return;
    if (screenPoint && finitePoint(*screenPoint)) p->at = *screenPoint;
    // Copied because erasing invalidates `p`. The pointer leaves the list before letGo(), so a
    // click it causes finds it already up.
    Pointer gone = *p;
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    const bool loading = runtime_.scenes().loading();
    // A tap clicks only in the layer it began in: one begun in the game is dropped if an advert
    // has come up since, and one begun on the advert is dropped once the advert has gone.
    letGo(gone, !loading && (gone.onCover ? covered() : !covered()));
    showPressed();
}

void PointerInput::letGo(Pointer& p, bool click) {
    SceneObject* object = p.object.get();
    switch (p.grip) {
        case Grip::Hold:
        case Grip::Wheel:
            if (object) object->getComponent<HoldControl>()->releasePress();
            controlsChanged();
            break;
        case Grip::Tap:
            // A tap lands where it went down: on the same widget, or on nothing again.
            if (click && selectableAt(runtime_, p.at) == object) runtime_.service<EventSystem>().click(p.at);
            break;
        case Grip::Slider:
        case Grip::Nothing:
            break;
    }
}

void PointerInput::releaseUnderCover() {
    std::vector<Pointer> gone;
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Taps on the cover outlive the cover's arrival, but a scene load drops them as well.
        if (it->onCover && !runtime_.scenes().loading()) {
            ++it;
            continue;
        }
        gone.push_back(*it);
        it = pointers_.erase(it);
    }
    for (Pointer& p : gone) letGo(p, false);
    showPressed();
    pointAt(std::nullopt);
}

void PointerInput::releaseAll() {
    std::vector<Pointer> gone;
    // The list is emptied before the first release, so whatever a release sets off sees no pointer
    // down.
    gone.swap(pointers_);
    for (Pointer& p : gone) letGo(p, false);
    showPressed();
    pointAt(std::nullopt);
}

void PointerInput::addDriver(VehicleMobileControls& controls) {
    drivers_.push_back(handleOf(controls));
}

void PointerInput::removeDriver(VehicleMobileControls& controls) {
    // Handles whose controls no longer exist are swept out along with the one asked for.
    std::erase_if(drivers_,
                  [&](const Handle<VehicleMobileControls>& h) { return !h.get() || h.get() == &controls; });
}

SceneObject* PointerInput::capturedBy(PointerId id) const {
    const Pointer* p = find(id);
    return p ? p->object.get() : nullptr;
}

std::string PointerInput::describe(PointerId id) const {
    const Pointer* p = find(id);
    if (!p) return "up";
    const SceneObject* object = p->object.get();
    // A press on empty screen reads "pressing nothing", while a finger that slid off a pedal reads
    // "on nothing".
    const std::string name = object ? object->name() : std::string("nothing");
    switch (p->grip) {
        case Grip::Hold:
        case Grip::Wheel:
            return "holding " + name;
        case Grip::Slider:
            return "dragging " + name;
        case Grip::Tap:
            return "pressing " + name;
        case Grip::Nothing:
            break;
    }
    return "on nothing";
}

void PointerInput::showPressed() {
    std::vector<SceneObject*> pressed;
    for (const Pointer& p : pointers_) {
        // Only a tap depends on where the pointer is now; a slider dragged past its edge still
        // looks pressed.
        SceneObject* object = p.object.get();
        // A tap that slid off its widget would not click there: it no longer looks pressed.
        if (object && (p.grip != Grip::Tap || selectableAt(runtime_, p.at) == object))
            pressed.push_back(object);
    }
    runtime_.service<EventSystem>().setPressedGameObjects(pressed);
}

void PointerInput::pointAt(std::optional<Vec2> mouse) {
    // Without a mouse point, or while blocked, this is null, which clears the pointed-at look.
    SceneObject* pointed = mouse && !blocked() ? selectableAt(runtime_, *mouse) : nullptr;
    runtime_.service<EventSystem>().setPointedGameObject(pointed);
}

// The on-screen controls give the car their input now, so a press moves the car in the
// frame it arrives in.
void PointerInput::controlsChanged() {
    for (const Handle<VehicleMobileControls>& controls : drivers_)
        if (VehicleMobileControls* c = controls.get()) c->applyNow();
}

}  // namespace kerbside

// The scenario commands for fingers, the mouse and tilt: they reach the game's
// PointerInput and TiltInput exactly as the windowed program's touch, mouse and sensor
// events do, so a script taps, holds and drags through the same hit test a player's
// finger takes. Places are screen pixels from the top-left corner, as a screenshot
// shows them, or the centre of a named object's widget.

#include <cmath>

#include "app/object_names.h"
#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "app/step_text.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_input.h"
#include "engine/input/tilt_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"

namespace kerbside {

namespace {

// The place in the UI's pixels (origin bottom-left); empty with `error` set when a
// named object is not there or not laid out on a canvas.
std::optional<Vec2> uiPoint(Runtime& runtime, const step::ScreenPlace& place, std::string& error) {
    if (!place.object) return Vec2(place.pixels.x, runtime.service<UiScreen>().size().y - place.pixels.y);
    SceneObject* object = findObject(runtime, *place.object);
    if (!object) {
        error = notFound(runtime, *place.object);
        return std::nullopt;
    }
    const RectTransform* rect = object->getComponent<RectTransform>();
    const std::optional<Rect> onScreen = rect ? rect->screenRect() : std::nullopt;
    if (!onScreen) {
        error = object->path() + " is not laid out on a canvas, so it has no place on the screen";
        return std::nullopt;
    }
    return onScreen->min() + onScreen->size() * 0.5f;
}

// "(640, 360)" as the script wrote it: from the top-left.
std::string shown(Runtime& runtime, Vec2 ui) {
    return "(" + decimal(ui.x, 0) + ", " + decimal(runtime.service<UiScreen>().size().y - ui.y, 0) + ")";
}

std::string carNow(Runtime& runtime) {
    const VehicleController* car = runtime.service<VehicleRegistry>().newest();
    if (!car) return "";
    const VehicleInput in = car->input(InputSource::Touch);
    return "; the screen asks gas " + decimal(in.throttle, 3) + ", brake " + decimal(in.brake, 3) +
           ", steer " + decimal(in.steer, 3);
}

std::string refused(PointerInput& pointers) {
    return pointers.blocked() ? " (taken by nothing: a scene is loading or an advert covers the game)" : "";
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::Pointer& s) {
    Runtime& runtime = ctx.runtime;
    PointerInput& pointers = runtime.service<PointerInput>();
    std::string error;
    std::optional<Vec2> at, to;
    if (s.action != step::Pointer::Action::Up && !(at = uiPoint(runtime, s.at, error)))
        return StepOutcome::failed(error);
    if (s.action == step::Pointer::Action::Drag && !(to = uiPoint(runtime, s.to, error)))
        return StepOutcome::failed(error);
    const std::string id = "pointer " + std::to_string(s.id);
    switch (s.action) {
        case step::Pointer::Action::Tap: {
            const std::string why = refused(pointers);
            // A finger of its own, so a tap never lifts one that a script holds down.
            constexpr PointerId kTapFinger = 1'000'000;
            const bool taken = pointers.down(kTapFinger, *at);
            const std::string what = pointers.describe(kTapFinger);
            pointers.up(kTapFinger, *at);
            return StepOutcome::done("tap at " + shown(runtime, *at) + (taken ? ", " + what : why) +
                                     carNow(runtime));
        }
        case step::Pointer::Action::Down: {
            const std::string why = refused(pointers);
            const bool taken = pointers.down(s.id, *at);
            return StepOutcome::done(id + " down at " + shown(runtime, *at) + ", " +
                                     (taken ? pointers.describe(s.id) : "not taken" + why) + carNow(runtime));
        }
        case step::Pointer::Action::Move:
            if (pointers.describe(s.id) == "up") return StepOutcome::failed(id + " is not down");
            pointers.move(s.id, *at);
            return StepOutcome::done(id + " moved to " + shown(runtime, *at) + ", " +
                                     pointers.describe(s.id) + carNow(runtime));
        case step::Pointer::Action::Up:
            if (pointers.describe(s.id) == "up") return StepOutcome::failed(id + " is not down");
            pointers.up(s.id);
            return StepOutcome::done(id + " up" + carNow(runtime));
        case step::Pointer::Action::Drag: {
            // One already down moves on and stays down; otherwise the drag is a whole
            // gesture, down at the start and up at the end.
            const bool gesture = pointers.describe(s.id) == "up";
            if (gesture) pointers.down(s.id, *at);
            const std::string grip = pointers.describe(s.id);
            for (int i = 1; i <= s.frames; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(s.frames);
                pointers.move(s.id, *at + (*to - *at) * t);
                runSettledFrames(ctx, 1);
            }
            const std::string end = pointers.describe(s.id);
            if (gesture) pointers.up(s.id);
            return StepOutcome::done(id + " dragged from " + shown(runtime, *at) + " to " +
                                     shown(runtime, *to) + " over " + std::to_string(s.frames) + " frames, " +
                                     grip + " at the start, " + end + " at the end" + carNow(runtime));
        }
    }
    return StepOutcome::failed("unknown pointer action");
}

StepOutcome runStep(StepContext& ctx, const step::Tilt& s) {
    TiltInput& tilt = ctx.runtime.service<TiltInput>();
    tilt.setReading(s.reading);
    return StepOutcome::done("the device reads (" + decimal(s.reading.x, 2) + ", " + decimal(s.reading.y, 2) +
                             ", " + decimal(s.reading.z, 2) + ") m/s2, " + decimal(tilt.sideways(), 3) +
                             " g sideways from rest" + carNow(ctx.runtime));
}

StepOutcome runStep(StepContext& ctx, const step::Screenshot& s) {
    if (!ctx.picture) return StepOutcome::done("no picture: this run does not draw");
    std::string said;
    if (!(*ctx.picture)(s.name, said)) return StepOutcome::failed(said);
    return StepOutcome::done(said);
}

}  // namespace kerbside

// The scenario commands for the keyboard and the gamepad: they reach the game's
// DeviceInput exactly as the windowed program's SDL events do, so a script drives the
// car through the same bindings a player uses.

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "app/step_text.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/device_input.h"
#include "engine/ui/text_entry.h"
#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

namespace {

// What the devices now ask of which car.
std::string effect(const DeviceInput& input) {
    const VehicleInput in = input.driveInput();
    const VehicleController* car = input.drivenCar();
    return "the keyboard and pad ask gas " + decimal(in.throttle, 3) + ", brake " + decimal(in.brake, 3) +
           ", steer " + decimal(in.steer, 3) + ", hand brake " + (in.handbrake ? "on" : "off") +
           (car ? " of " + car->gameObject().path() : std::string(" (no car is switched on)"));
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::InputKey& s) {
    DeviceInput& input = ctx.runtime.service<DeviceInput>();
    input.setKey(s.key, s.down);
    return StepOutcome::done(std::string(keyName(s.key)) + (s.down ? " down; " : " up; ") + effect(input));
}

StepOutcome runStep(StepContext& ctx, const step::InputPadAxis& s) {
    DeviceInput& input = ctx.runtime.service<DeviceInput>();
    input.setPadAxis(s.axis, s.value);
    return StepOutcome::done(std::string(padAxisName(s.axis)) + " at " +
                             decimal(input.gamepad().axis(s.axis), 3) + "; " + effect(input));
}

StepOutcome runStep(StepContext& ctx, const step::InputPadButton& s) {
    DeviceInput& input = ctx.runtime.service<DeviceInput>();
    input.setPadButton(s.button, s.down);
    return StepOutcome::done(std::string(padButtonName(s.button)) + (s.down ? " down; " : " up; ") +
                             effect(input));
}

StepOutcome runStep(StepContext& ctx, const step::TypeText& s) {
    TextEntry& entry = ctx.runtime.service<TextEntry>();
    const InputField* field = entry.editing();
    if (!field) return StepOutcome::done("no field is being edited, so the text went nowhere");
    if (s.composing)
        entry.compose(s.text);
    else
        entry.type(s.text);
    return StepOutcome::done(field->gameObject().path() + " shows \"" + field->shownText() + "\"" +
                             (field->composition().empty() ? "" : " (composing)"));
}

}  // namespace kerbside

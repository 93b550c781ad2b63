// The scenario commands that read run-time state (state_probes.h): print it, or expect a
// value of it. They change nothing in the game.

#include "app/scenario_steps.h"
#include "app/value_match.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {

// The state's value and what it is called in a report, or why it cannot be read.
struct Read {
    std::optional<nlohmann::json> value;
    std::string label;  // "time.scale", "VehicleController.speed of /Car"
    std::string error;
};

Read read(Runtime& runtime, const std::optional<ObjectName>& name, const StateName& state) {
    Read out;
    out.label = state.spelled();
    if (!name) {
        out.value = readState(runtime, state, nullptr);
        return out;
    }
    SceneObject* object = findObject(runtime, *name);
    if (!object) {
        out.error = notFound(runtime, *name);
        return out;
    }
    const TypeInfo* type = runtime.types().find(state.component);
    Component* component = type ? object->getComponent(*type) : nullptr;
    if (!component) {
        out.error = object->path() + " has no " + state.component + " component";
        return out;
    }
    out.label += " of " + object->path();
    out.value = readState(runtime, state, component);
    return out;
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::PrintState& s) {
    const Read found = read(ctx.runtime, s.object, s.state);
    if (!found.value) return StepOutcome::failed(found.error);
    return StepOutcome::done(found.label + " = " + showValue(*found.value));
}

StepOutcome runStep(StepContext& ctx, const step::ExpectState& s) {
    const Read found = read(ctx.runtime, s.object, s.state);
    if (!found.value) return StepOutcome::failed(found.error);
    const bool held = sameValue(*found.value, s.value);
    return StepOutcome::check(held, found.label + " is " + showValue(*found.value) +
                                        (held ? "" : ", expected " + showValue(s.value)));
}

}  // namespace kerbside

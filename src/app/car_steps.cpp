// The scenario commands for the player's car: its pedals, steering, hand brake, gears
// and release as a script drives them, and the speed and gear expects. A script's input
// is a source of its own on the car (InputSource::Script), so it never fights a held key
// or the on-screen controls; it stays until the script changes it.

#include <cmath>

#include "app/scenario_steps.h"
#include "app/step_log.h"
#include "app/step_text.h"
#include "engine/core/runtime.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"

namespace kerbside {

namespace {

// The named object's car, or the newest car when none is named.
struct FoundCar {
    // Null exactly when `error` says why; callers test this pointer before they use the car.
    VehicleController* car = nullptr;
    std::string error;
};

FoundCar findCar(Runtime& runtime, const std::optional<ObjectName>& name) {
    if (!name) {
        const VehicleRegistry* cars = runtime.findService<VehicleRegistry>();
        // A missing registry and a registry without a newest car end in the same error.
        if (VehicleController* newest = cars ? cars->newest() : nullptr) return {newest, ""};
        return {nullptr, "no car is switched on"};
    }
    SceneObject* object = findObject(runtime, *name);
    if (!object) return {nullptr, notFound(runtime, *name)};
    if (auto* car = object->getComponent<VehicleController>()) return {car, ""};
    return {nullptr, object->path() + " has no VehicleController"};
}

// Any negative gear reads as "reverse": -1 gives "reverse", 0 "neutral" and 2 "gear 2".
std::string gearName(int gear) {
    if (gear < 0) return "reverse";
    if (gear == 0) return "neutral";
    return "gear " + std::to_string(gear);
}

// Used by the drive commands and by both expects, so that a failed expect also shows a shift under
// way or a body still frozen, not just the number that was wrong.
std::string carState(const VehicleController& car) {
    return car.gameObject().path() + " at " + decimal(car.speed(), 2) + " km/h in " + gearName(car.gear()) +
           (car.shifting() ? " (shifting)" : "") + (car.released() ? "" : ", its body frozen until released");
}

std::string describe(const VehicleInput& in) {
    return "gas " + decimal(in.throttle, 3) + ", brake " + decimal(in.brake, 3) + ", steer " +
           decimal(in.steer, 3) + ", hand brake " + (in.handbrake ? "on" : "off");
}

// Expects one of the three gear controls, which is all that runStep() passes on. The state is read
// straight after the call, so the text may say "(shifting)" when the box has not finished yet.
StepOutcome shift(VehicleController& car, step::Drive::Control control) {
    using Control = step::Drive::Control;
    if (!car.semiAutomatic)
        return StepOutcome::failed(
            car.gameObject().path() +
            " has the automatic box, which picks its own gears (a brake pressed from a "
            "standstill selects reverse); set VehicleController.semiAutomatic = true to "
            "shift by hand");
    if (control == Control::GearUp) car.GearUp();
    if (control == Control::GearDown) car.GearDown();
    if (control == Control::GearReverse) car.GearReverse();
    return StepOutcome::done("shifted: " + carState(car));
}

}  // namespace

StepOutcome runStep(StepContext& ctx, const step::Drive& s) {
    using Control = step::Drive::Control;
    const FoundCar found = findCar(ctx.runtime, s.car);
    if (!found.car) return StepOutcome::failed(found.error);
    VehicleController& car = *found.car;
    // Starts from what the script set before and changes one field, so commands add up: gas 0.5
    // followed by steer -0.2 leaves both in force. A fresh VehicleInput here would let go of the
    // gas at the steer command.
    VehicleInput in = car.input(InputSource::Script);
    switch (s.control) {
        case Control::Gas:
            in.throttle = s.value;
            break;
        case Control::Brake:
            in.brake = s.value;
            break;
        case Control::Steer:
            in.steer = s.value;
            break;
        case Control::Handbrake:
            // A switch, not a scale: 0.1 pulls the hand brake as much as 1 does.
            in.handbrake = s.value != 0;
            break;
        case Control::GearUp:
        case Control::GearDown:
        case Control::GearReverse:
            // Shifts and the release are single acts, not held input, so they return here and
            // leave the script's pedals and steering as they were.
            return shift(car, s.control);
        case Control::Release:
            car.release();
            return StepOutcome::done("released: " + carState(car));
    }
    car.setInput(InputSource::Script, in);
    return StepOutcome::done("script input " + describe(in) + "; " + carState(car));
}

StepOutcome runStep(StepContext& ctx, const step::ExpectSpeed& s) {
    using Compare = step::ExpectSpeed::Compare;
    const FoundCar found = findCar(ctx.runtime, s.car);
    if (!found.car) return StepOutcome::failed(found.error);
    const double kmh = found.car->speed();
    bool held = false;
    std::string wanted;
    switch (s.compare) {
        case Compare::Within:
            // Both ends count: 50 with a tolerance of 2 holds from 48 to 52. The comparison uses
            // the speed before rounding, while the message rounds it to two decimals, so 50.004
            // fails "at most 50" although it reads as 50.
            held = std::abs(kmh - s.kmh) <= s.tolerance;
            wanted = decimal(s.kmh, 3) + " ± " + decimal(s.tolerance, 3);
            break;
        case Compare::AtLeast:
            held = kmh >= s.kmh;
            wanted = "at least " + decimal(s.kmh, 3);
            break;
        case Compare::AtMost:
            held = kmh <= s.kmh;
            wanted = "at most " + decimal(s.kmh, 3);
            break;
    }
    return StepOutcome::check(held, carState(*found.car) + (held ? "" : "; expected " + wanted + " km/h"));
}

StepOutcome runStep(StepContext& ctx, const step::ExpectGear& s) {
    const FoundCar found = findCar(ctx.runtime, s.car);
    if (!found.car) return StepOutcome::failed(found.error);
    // Looks at the gear the car reports now and does not wait for a shift under way; a script that
    // has just shifted may have to let frames run first.
    const bool held = found.car->gear() == s.gear;
    return StepOutcome::check(held, carState(*found.car) + (held ? "" : "; expected " + gearName(s.gear)));
}

}  // namespace kerbside

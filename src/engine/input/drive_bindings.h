#pragma once
// DriveBindings: which keys and gamepad controls drive the car, as data, so that a
// player's or a platform's own layout is a different table, not different code.
//
// Keys are all-or-nothing: a held gas key is a floored pedal and a held steering key a
// full lock, which the car itself eases in at its steering rate. On a pad the triggers
// are the pedals and the left stick steers, each past a dead zone (so that a worn
// stick resting off centre does not creep the car sideways) and rescaled, so that the
// travel past it still covers 0 .. 1. Keyboard and pad together give the firmest pedal
// and the harder steer of the two. The gear controls act once per press.

#include <optional>
#include <vector>

#include "engine/input/device_state.h"
#include "engine/vehicle/vehicle_input.h"

namespace kerbside {

enum class GearShift { Up, Down, Reverse };

struct DriveBindings {
    std::vector<Key> gas;
    std::vector<Key> brake;
    std::vector<Key> steerLeft;
    std::vector<Key> steerRight;
    std::vector<Key> handbrake;
    std::vector<Key> gearUp;
    std::vector<Key> gearDown;
    std::vector<Key> gearReverse;

    PadAxis padSteer = PadAxis::LeftX;
    PadAxis padGas = PadAxis::RightTrigger;
    PadAxis padBrake = PadAxis::LeftTrigger;
    std::vector<PadButton> padHandbrake;
    std::vector<PadButton> padGearUp;
    std::vector<PadButton> padGearDown;
    std::vector<PadButton> padGearReverse;
    float stickDeadZone = 0.15f;  // of the stick's travel
    float triggerDeadZone = 0.05f;

    // The gear control a key or a button is bound to, if any.
    std::optional<GearShift> shiftFor(Key key) const;
    std::optional<GearShift> shiftFor(PadButton button) const;
};

// Arrows or WASD, space for the hand brake, E / Q for gear up and down and R for
// reverse; on a pad the left stick, the right trigger for gas and the left for the
// brake, A for the hand brake, the shoulder buttons for gears and Y for reverse.
DriveBindings defaultDriveBindings();

// What the keyboard and the pad ask of the car now, by `bindings`.
VehicleInput driveInput(const KeyboardState& keys, const GamepadState& pad, const DriveBindings& bindings);

}  // namespace kerbside

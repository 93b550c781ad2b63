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
//
// Actions are the other controls a player reaches for while driving (the engine, the
// belt, the indicators, the horn, the camera view, the pause): a key or pad button
// bound to one presses the on-screen button that carries that action (input_action.h),
// exactly as a tap on it would.

#include <optional>
#include <string>
#include <vector>

#include "engine/input/device_state.h"
#include "engine/vehicle/vehicle_input.h"

namespace kerbside {

enum class GearShift { Up, Down, Reverse };

struct ActionBinding {
    std::string action;  // "engine", "belt", ... (kActionNames)
    std::vector<Key> keys;
    std::vector<PadButton> pad;
    friend bool operator==(const ActionBinding&, const ActionBinding&) = default;
};

// Every action a binding may name, in the order the pause window's help lists them.
inline constexpr const char* kActionNames[] = {"engine", "belt", "indicatorLeft", "indicatorRight",
                                               "hazard", "horn", "view",          "pause"};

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

    std::vector<ActionBinding> actions;

    // The gear control a key or a button is bound to, if any.
    std::optional<GearShift> shiftFor(Key key) const;
    std::optional<GearShift> shiftFor(PadButton button) const;
    // The action a key or a button is bound to, if any.
    const ActionBinding* actionFor(Key key) const;
    const ActionBinding* actionFor(PadButton button) const;
    const ActionBinding* action(std::string_view name) const;

    friend bool operator==(const DriveBindings&, const DriveBindings&) = default;
};

// The driving controls by name, with where each keeps its keys and its pad control: a
// pad button list, or (for the pedals and the steer, which share the stick) an axis.
struct DrivingControl {
    const char* name;
    std::vector<Key> DriveBindings::*keys;
    std::vector<PadButton> DriveBindings::*buttons;  // null where a pad axis drives it
    PadAxis DriveBindings::*axis;                    // null where pad buttons do
};
inline constexpr DrivingControl kDrivingControls[] = {
    {"gas", &DriveBindings::gas, nullptr, &DriveBindings::padGas},
    {"brake", &DriveBindings::brake, nullptr, &DriveBindings::padBrake},
    {"steerLeft", &DriveBindings::steerLeft, nullptr, &DriveBindings::padSteer},
    {"steerRight", &DriveBindings::steerRight, nullptr, &DriveBindings::padSteer},
    {"handbrake", &DriveBindings::handbrake, &DriveBindings::padHandbrake, nullptr},
    {"gearUp", &DriveBindings::gearUp, &DriveBindings::padGearUp, nullptr},
    {"gearDown", &DriveBindings::gearDown, &DriveBindings::padGearDown, nullptr},
    {"gearReverse", &DriveBindings::gearReverse, &DriveBindings::padGearReverse, nullptr},
};

// Arrows or WASD, space for the hand brake, E / Q for gear up and down and R for
// reverse; on a pad the left stick, the right trigger for gas and the left for the
// brake, A for the hand brake, the shoulder buttons for gears and Y for reverse.
// Actions: I the engine, B the belt, Z / X the indicators, V the hazard lights, H the
// horn, C the camera view, Escape or P the pause; on a pad B the engine, the d-pad's
// down the belt, left / right the indicators and up the hazard lights, X the horn,
// Back the view and Start the pause.
DriveBindings defaultDriveBindings();

// What the keyboard and the pad ask of the car now, by `bindings`.
VehicleInput driveInput(const KeyboardState& keys, const GamepadState& pad, const DriveBindings& bindings);

}  // namespace kerbside

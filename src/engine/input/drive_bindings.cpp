/*
 * Answers what a key or pad button is bound to, and works out the car's input from everything
 * held. The lookups search the lists of the layout in a fixed order, so the first match wins.
 * driveInput reads the keyboard as full or nothing, passes the pad's axes through their dead
 * zones, and then merges the two control by control.
 */
#include "engine/input/drive_bindings.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

namespace {

template <class Control>
bool contains(const std::vector<Control>& bound, Control control) {
    return std::find(bound.begin(), bound.end(), control) != bound.end();
}

bool anyHeld(const KeyboardState& keys, const std::vector<Key>& bound) {
    return std::any_of(bound.begin(), bound.end(), [&](Key k) { return keys.held(k); });
}

bool anyHeld(const GamepadState& pad, const std::vector<PadButton>& bound) {
    return std::any_of(bound.begin(), bound.end(), [&](PadButton b) { return pad.held(b); });
}

// 0 inside the dead zone, then 0 .. 1 over the rest of the travel, keeping the sign.
float pastDeadZone(float value, float deadZone) {
    // The cap at 0.95 keeps the divisor below at 0.05 or more, so a zone of 1 cannot divide by
    // zero; a zone that is not finite counts as none.
    const float zone = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.95f) : 0.0f;
    const float size = std::abs(value);
    if (size <= zone) return 0;
    // With a zone of 0.15, a value of -0.575 gives 0.425 / 0.85, so -0.5, and full travel still
    // gives 1.
    return std::copysign((size - zone) / (1 - zone), value);
}

}  // namespace

// A key bound to several gear controls does one of them: up before down, down before reverse.
std::optional<GearShift> DriveBindings::shiftFor(Key key) const {
    if (contains(gearUp, key)) return GearShift::Up;
    if (contains(gearDown, key)) return GearShift::Down;
    if (contains(gearReverse, key)) return GearShift::Reverse;
    return std::nullopt;
}

std::optional<GearShift> DriveBindings::shiftFor(PadButton button) const {
    if (contains(padGearUp, button)) return GearShift::Up;
    if (contains(padGearDown, button)) return GearShift::Down;
    if (contains(padGearReverse, button)) return GearShift::Reverse;
    return std::nullopt;
}

// The pointer leads into the actions list, so it holds only until that list is changed or the
// layout replaced.
const ActionBinding* DriveBindings::actionFor(Key key) const {
    for (const ActionBinding& a : actions)
        if (contains(a.keys, key)) return &a;
    return nullptr;
}

const ActionBinding* DriveBindings::actionFor(PadButton button) const {
    for (const ActionBinding& a : actions)
        if (contains(a.pad, button)) return &a;
    return nullptr;
}

const ActionBinding* DriveBindings::action(std::string_view name) const {
    for (const ActionBinding& a : actions)
        if (a.action == name) return &a;
    return nullptr;
}

DriveBindings defaultDriveBindings() {
    // The pad's axes and the dead zones are not set here; they keep the defaults of their members.
    DriveBindings b;
    b.gas = {Key::W, Key::Up};
    b.brake = {Key::S, Key::Down};
    b.steerLeft = {Key::A, Key::Left};
    b.steerRight = {Key::D, Key::Right};
    b.handbrake = {Key::Space};
    b.gearUp = {Key::E};
    b.gearDown = {Key::Q};
    b.gearReverse = {Key::R};
    b.padHandbrake = {PadButton::A};
    b.padGearUp = {PadButton::RightShoulder};
    b.padGearDown = {PadButton::LeftShoulder};
    b.padGearReverse = {PadButton::Y};
    b.actions = {
        {"engine", {Key::I}, {PadButton::B}},
        {"belt", {Key::B}, {PadButton::DpadDown}},
        {"indicatorLeft", {Key::Z}, {PadButton::DpadLeft}},
        {"indicatorRight", {Key::X}, {PadButton::DpadRight}},
        {"hazard", {Key::V}, {PadButton::DpadUp}},
        {"horn", {Key::H}, {PadButton::X}},
        {"view", {Key::C}, {PadButton::Back}},
        {"pause", {Key::Escape, Key::P}, {PadButton::Start}},
    };
    return b;
}

VehicleInput driveInput(const KeyboardState& keys, const GamepadState& pad, const DriveBindings& b) {
    VehicleInput in;
    in.throttle = anyHeld(keys, b.gas) ? 1.0f : 0.0f;
    in.brake = anyHeld(keys, b.brake) ? 1.0f : 0.0f;
    // Left and right held together cancel to 0, which leaves the steering to the stick.
    in.steer = (anyHeld(keys, b.steerRight) ? 1.0f : 0.0f) - (anyHeld(keys, b.steerLeft) ? 1.0f : 0.0f);
    in.handbrake = anyHeld(keys, b.handbrake) || anyHeld(pad, b.padHandbrake);

    // A stick bound to a pedal pushes it one way only.
    const float gas = std::max(0.0f, pastDeadZone(pad.axis(b.padGas), b.triggerDeadZone));
    const float brake = std::max(0.0f, pastDeadZone(pad.axis(b.padBrake), b.triggerDeadZone));
    const float steer = pastDeadZone(pad.axis(b.padSteer), b.stickDeadZone);
    in.throttle = std::max(in.throttle, gas);
    in.brake = std::max(in.brake, brake);
    // The larger size wins, whatever the sign: a stick at -0.4 steers when no key does, but cannot
    // move a key's full lock of 1.
    if (std::abs(steer) > std::abs(in.steer)) in.steer = steer;
    return in;
}

}  // namespace kerbside

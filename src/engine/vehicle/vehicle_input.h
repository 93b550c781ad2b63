#pragma once
// VehicleInput: what a driver asks of the car at one moment. Several sources drive a
// car at once (the on-screen controls with tilt, a keyboard or gamepad, an autopilot, a
// test script); each keeps its own latest input on the car, and the car combines them
// every fixed step, so that touching the screen never cancels a held key and a script's
// pedal never fights the keyboard's.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kerbside {

struct VehicleInput {
    float throttle = 0;  // 0 released .. 1 floored
    float brake = 0;     // 0 .. 1
    float steer = 0;     // -1 full left .. 1 full right
    bool handbrake = false;
    friend bool operator==(const VehicleInput&, const VehicleInput&) = default;
};

enum class InputSource : std::uint8_t { Touch, Device, Autopilot, Script };
inline constexpr std::size_t kInputSourceCount = 4;
using VehicleInputs = std::array<VehicleInput, kInputSourceCount>;

// Each value within its range; a value that is not a number counts as released.
VehicleInput sanitized(const VehicleInput& input);
// The firmest pedal of any source, the source steering hardest (the first of equals)
// and the hand brake if any source pulls it.
VehicleInput combine(const VehicleInputs& inputs);

}  // namespace kerbside

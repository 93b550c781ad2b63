/*
 * Cleans each source's input and merges them into one, starting from a released input.
 */
#include "engine/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

namespace {

// Tests for finite first because clamp would pass NaN through; infinity also becomes 0, not the
// limit.
float within(float value, float low, float high) {
    return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}

}  // namespace

VehicleInput sanitized(const VehicleInput& input) {
    return {within(input.throttle, 0, 1), within(input.brake, 0, 1), within(input.steer, -1, 1),
            input.handbrake};
}

VehicleInput combine(const VehicleInputs& inputs) {
    VehicleInput out;
    for (const VehicleInput& raw : inputs) {
        const VehicleInput in = sanitized(raw);
        out.throttle = std::max(out.throttle, in.throttle);
        out.brake = std::max(out.brake, in.brake);
        // Strictly greater, so -0.5 followed by 0.5 stays -0.5.
        if (std::abs(in.steer) > std::abs(out.steer)) out.steer = in.steer;
        out.handbrake = out.handbrake || in.handbrake;
    }
    return out;
}

}  // namespace kerbside

/*
 * Remembers for each pedal whether its press began at a standstill, and from that picks the
 * direction and which pedal drives. Presses are found by comparing with the last call, so update()
 * needs calling regularly, with pedals up as well.
 */
#include "engine/vehicle/pedal_direction.h"

#include <cmath>

namespace kerbside {

namespace {

constexpr float kPressed = 0.05f;
// Slower than this (m/s, about 2 km/h) the car counts as standing.
constexpr float kStanding = 0.6f;

}  // namespace

PedalDirection::Result PedalDirection::update(float gas, float brake, float forwardSpeed, bool reversing) {
    const bool standing = std::abs(forwardSpeed) < kStanding;
    const bool gasDown = gas > kPressed;
    const bool brakeDown = brake > kPressed;
    if (gasDown && !gasDown_) gasFromRest_ = standing;
    if (brakeDown && !brakeDown_) brakeFromRest_ = standing;
    gasDown_ = gasDown;
    brakeDown_ = brakeDown;

    Result out;
    if (standing && !reversing && brakeDown && brakeFromRest_ && !gasDown) out.select = -1;
    if (standing && reversing && gasDown && gasFromRest_ && !brakeDown) out.select = 1;
    // A direction selected in this call already swaps the pedals, before the caller reports the
    // new gear through `reversing`.
    const bool backward = out.select == 0 ? reversing : out.select < 0;
    out.drive = backward ? brake : gas;
    out.brake = backward ? gas : brake;
    return out;
}

}  // namespace kerbside

#include "engine/vehicle/steering.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

float steeringLock(const SteeringTuning& tuning, float speedKmh) {
    const float t = std::clamp(speedKmh / tuning.highSpeedKmh, 0.0f, 1.0f);
    return std::lerp(tuning.maxAngle, tuning.highSpeedAngle, t);
}

float steerToward(const SteeringTuning& tuning, float current, float target, float dt) {
    // Toward the centre while the target lies on the centre's side of the wheel (or
    // across it); away from it otherwise.
    const bool returning = std::abs(target) < std::abs(current) || target * current < 0;
    const float maxStep = (returning ? tuning.returnRate : tuning.turnRate) * dt;
    return current + std::clamp(target - current, -maxStep, maxStep);
}

}  // namespace kerbside

#include "instructor/speed_plan.h"

#include <algorithm>
#include <cmath>

namespace kerbside {

namespace {

constexpr float kKmhPerMs = 3.6f;
// Sideways pull it accepts in a bend, m/s per second.
constexpr float kBendPull = 2.0f;
// The rules' "no limit entered yet".
constexpr int kNoLimit = 1000;

}  // namespace

float paceFor(int limit) {
    if (limit <= 0 || limit >= kNoLimit) return kCruiseKmh;
    return std::clamp(static_cast<float>(limit) - kUnderLimitKmh, 0.0f, kCruiseKmh);
}

float speedToSlowTo(float targetKmh, float metres, float deceleration) {
    const float target = std::max(0.0f, targetKmh) / kKmhPerMs;
    return kKmhPerMs * std::sqrt(target * target + 2 * deceleration * std::max(0.0f, metres));
}

float speedToStopIn(float metres, float deceleration) {
    return speedToSlowTo(0, metres, deceleration);
}

float speedForRadius(float radius) {
    return std::max(kSlowestTurnKmh, kKmhPerMs * std::sqrt(kBendPull * std::max(0.0f, radius)));
}

}  // namespace kerbside

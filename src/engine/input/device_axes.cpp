#include "engine/input/device_axes.h"

#include <cmath>

#include "engine/input/tilt_input.h"

namespace kerbside {

Vec3 deviceToScreen(Vec3 d, int degrees) {
    // Quarter turns, 0 .. 3, from any angle (negative ones too).
    const int quarter = ((static_cast<int>(std::lround(degrees / 90.0)) % 4) + 4) % 4;
    switch (quarter) {
        case 1:  // the device's right side up
            return {-d.y, d.x, d.z};
        case 2:
            return {-d.x, -d.y, d.z};
        case 3:  // its left side up
            return {d.y, -d.x, d.z};
        default:
            return d;
    }
}

Vec3 gravityFromOrientation(double betaDegrees, double gammaDegrees) {
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const double beta = betaDegrees * kRadians, gamma = gammaDegrees * kRadians;
    // The world's up turned into the device's frame: the inverse of the beta turn about
    // x, then of the gamma turn about y (the alpha turn about the vertical leaves up alone).
    const double g = TiltInput::kGravity;
    return {static_cast<float>(-g * std::cos(beta) * std::sin(gamma)), static_cast<float>(g * std::sin(beta)),
            static_cast<float>(g * std::cos(beta) * std::cos(gamma))};
}

Vec3 browserAcceleration(double x, double y, double z, bool appleAxes) {
    const float sign = appleAxes ? -1.0f : 1.0f;
    return {sign * static_cast<float>(x), sign * static_cast<float>(y), sign * static_cast<float>(z)};
}

}  // namespace kerbside

/*
 * Both sensitivity setters pass their value through one shared check, which logs a refusal, and
 * store it only when it passes.
 */
#include "engine/vehicle/vehicle_settings.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"

namespace kerbside {

bool VehicleSettings::accept(const char* what, float value) {
    // The finite test is needed besides the comparison, since infinity would pass value >= 0; 0
    // itself is accepted.
    if (std::isfinite(value) && value >= 0) return true;
    runtime_.log().error(std::string("VehicleSettings: ") + what + " " + std::to_string(value) +
                         " refused: it must be a number, 0 or more");
    return false;
}

bool VehicleSettings::setTiltSensitivity(float sensitivity) {
    if (!accept("tilt sensitivity", sensitivity)) return false;
    tiltSensitivity_ = sensitivity;
    return true;
}

bool VehicleSettings::setButtonSensitivity(float sensitivity) {
    if (!accept("button sensitivity", sensitivity)) return false;
    buttonSensitivity_ = sensitivity;
    return true;
}

}  // namespace kerbside

#include "engine/input/tilt_input.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace kerbside {

void TiltInput::setReading(Vec3 metresPerSecond2) {
    if (!math::finite(metresPerSecond2)) {
        runtime_.log().error("TiltInput: an accelerometer reading that is not a number was ignored");
        return;
    }
    reading_ = metresPerSecond2;
    if (calibrateNext_) {
        rest_ = metresPerSecond2;
        calibrateNext_ = false;
    }
}

void TiltInput::calibrate() {
    if (reading_)
        rest_ = *reading_;
    else
        calibrateNext_ = true;
}

float TiltInput::sideways() const {
    if (!reading_) return 0;
    // The reading points away from the ground: tilting the device to the right turns
    // it toward -x.
    const float across = (rest_.x - reading_->x) / kGravity;
    const float size = std::abs(across);
    if (size <= kDeadZone) return 0;
    return std::copysign((size - kDeadZone) / (1 - kDeadZone), across);
}

}  // namespace kerbside

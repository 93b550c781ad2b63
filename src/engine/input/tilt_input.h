#pragma once
// TiltInput: the device's accelerometer, where it has one, as a steering tilt. Readings
// are in m/s² along the screen as the player holds it (x to the right, y up the screen,
// z out of it), as the windowed program turns SDL's sensor events into them.
//
// The tilt steers from where the player held the device when the lesson started, not
// from flat: calibrate() makes the next reading (or the current one, if there is one)
// the rest position. Around rest a small dead zone reads as straight ahead, so a hand's
// tremor does not weave the car, and the travel past it is rescaled so that the
// steering still starts from zero. A runtime service: runtime.service<TiltInput>().

#include <optional>

#include "engine/core/math.h"

namespace kerbside {

class Runtime;

class TiltInput {
  public:
    static constexpr float kGravity = 9.80665f;
    // Of a g across the screen: about three degrees either side of rest.
    static constexpr float kDeadZone = 0.05f;

    explicit TiltInput(Runtime& runtime) : runtime_(runtime) {}

    // A reading that is not finite is refused with an error; the last one stays.
    void setReading(Vec3 metresPerSecond2);
    void calibrate();

    // Whether any reading has come: a device without the sensor never sends one.
    bool present() const { return reading_.has_value(); }
    std::optional<Vec3> reading() const { return reading_; }
    Vec3 rest() const { return rest_; }
    // The sideways tilt from rest in g, positive to the right, past the dead zone.
    float sideways() const;

  private:
    Runtime& runtime_;
    std::optional<Vec3> reading_;
    Vec3 rest_{0, kGravity, 0};  // upright, until calibrated
    bool calibrateNext_ = false;
};

}  // namespace kerbside

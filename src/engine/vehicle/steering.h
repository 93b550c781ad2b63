#pragma once
// Steering: how far the front wheels turn for the driver's steer. The lock narrows
// with speed, as a real car's ratio feels at speed, so that a full turn of the wheel at
// 80 km/h is a lane change rather than a spin; and the wheels turn at a limited rate
// and come back to the centre a little faster, so nothing snaps.

namespace kerbside {

struct SteeringTuning {
    float maxAngle = 35;        // degrees, at a standstill
    float highSpeedAngle = 12;  // degrees, at highSpeedKmh and above
    float highSpeedKmh = 100;
    float turnRate = 110;    // degrees per second toward a wider angle
    float returnRate = 160;  // degrees per second back toward the centre
};

// The widest angle at `speedKmh`, degrees.
float steeringLock(const SteeringTuning& tuning, float speedKmh);
// `current` moved toward `target` (both degrees, + right) by what `dt` seconds allow.
float steerToward(const SteeringTuning& tuning, float current, float target, float dt);

}  // namespace kerbside

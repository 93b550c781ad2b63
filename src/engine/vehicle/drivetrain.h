#pragma once
// Drivetrain: the engine and the gearbox between the driver's throttle and the driven
// wheels. Gears are -1 reverse, 0 neutral and 1 up to the top gear. A change of gear
// opens the clutch for the shift time, during which nothing drives. Below walking pace
// the clutch slips, so the car pulls away from rest and never stalls; at the red line
// the limiter cuts the torque. With the throttle closed the engine, still coupled to
// the wheels, holds the car back (engine braking).
//
// The automatic box changes up as the engine revs, later the more throttle there is,
// and down as it slows; the semi-automatic box keeps its gear until the driver asks.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/vehicle/torque_curve.h"

namespace kerbside {

class Log;

struct DrivetrainTuning {
    std::vector<Vec2> torqueCurve = TorqueCurve::hatchback();
    float idleRpm = 850;
    float redlineRpm = 6200;
    std::vector<float> gearRatios{3.55f, 1.95f, 1.30f, 0.98f, 0.80f};  // first gear up
    float reverseRatio = 3.3f;
    float finalDrive = 4.07f;
    float efficiency = 0.85f;  // of the gears and shafts
    float shiftTime = 0.3f;    // seconds with the clutch open
    float wheelRadius = 0.3f;  // of the driven wheels, metres
};

// `wanted` with every part that cannot work replaced by the default, each such part
// logged as an error naming `where` and the field.
DrivetrainTuning validated(const DrivetrainTuning& wanted, const std::string& where, Log& log);

struct DriveRequest {
    float throttle = 0;     // 0..1, for the direction of the gear
    float drivenSpeed = 0;  // of the driven wheels along the car, m/s, + forward
    bool engineOn = true;
    bool automatic = true;
    float torqueScale = 1;  // what is left of the engine's torque (damage)
};

struct DriveOutput {
    float force = 0;          // at the driven wheels' contact patches, newtons, + forward
    float engineBraking = 0;  // newtons holding the driven wheels back, 0 or more
};

class Drivetrain {
  public:
    static constexpr int kReverse = -1;
    static constexpr int kNeutral = 0;

    // `tuning` must be valid (see validated()).
    explicit Drivetrain(DrivetrainTuning tuning = {});

    // The gear chosen; while shifting, the gear being engaged.
    int gear() const { return gear_; }
    int topGear() const { return static_cast<int>(tuning_.gearRatios.size()); }
    bool shifting() const { return shiftLeft_ > 0; }
    float rpm() const { return rpm_; }
    const DrivetrainTuning& tuning() const { return tuning_; }

    // Starts a change to `gear` (clamped to reverse .. top gear); the same gear is no change.
    void engage(int gear);
    // The driver's shifts. Down stops at neutral and refuses a gear that would over-rev
    // the engine; reverse is taken only near a standstill. False when refused.
    bool gearUp();
    bool gearDown(float drivenSpeed);
    bool selectReverse(float drivenSpeed);

    DriveOutput step(const DriveRequest& request, float dt);

    // Engine speed in `gear` at `drivenSpeed`, before any clutch slip.
    float coupledRpm(int gear, float drivenSpeed) const;

  private:
    float ratio(int gear) const;
    void shiftAutomatically(float throttle, float coupled);

    DrivetrainTuning tuning_;
    TorqueCurve curve_;
    int gear_ = 1;
    float rpm_ = 0;
    float shiftLeft_ = 0;
    float sinceShift_ = 0;
};

}  // namespace kerbside

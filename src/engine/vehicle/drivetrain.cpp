/*
 * Turns the throttle and the driven wheels' speed into a driving force and engine braking, one
 * step() at a time. Gear changes go through engage(), which starts two clocks: shiftLeft_ keeps
 * the clutch open and sinceShift_ holds back the automatic box. step() advances both, lets the
 * automatic box choose, then works out the force for the gear that results. The divisions by wheel
 * radius rely on tuning that has been through validated().
 */
#include "engine/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"

namespace kerbside {

namespace {

// Below this engine speed the clutch slips: pulling away at full throttle the engine
// holds about this speed until the car catches up with it.
constexpr float kLaunchRpm = 2200;
// Throttle-closed drag of the engine, newton metres per rpm.
constexpr float kEngineDragPerRpm = 0.008f;
// How fast the engine revs up or down while nothing holds it, rpm per second.
constexpr float kFreeRevRate = 5000;
// The automatic box waits this long after a change before it changes again, so that it
// does not hunt between two gears.
constexpr float kAutomaticSettleTime = 0.8f;
// Reverse only goes in below this speed, m/s.
constexpr float kReverseSpeed = 1.5f;

float approach(float value, float target, float maxStep) {
    return value < target ? std::min(value + maxStep, target) : std::max(value - maxStep, target);
}

bool positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

DrivetrainTuning validated(const DrivetrainTuning& wanted, const std::string& where, Log& log) {
    const DrivetrainTuning fallback;
    DrivetrainTuning out = wanted;
    auto refuse = [&](const char* field, const std::string& why) {
        log.error(where + ": " + field + " " + why + "; using the default");
    };
    std::string curveError;
    if (!TorqueCurve::valid(wanted.torqueCurve, curveError)) {
        refuse("torqueCurve", curveError);
        out.torqueCurve = fallback.torqueCurve;
    }
    if (!positive(wanted.idleRpm)) {
        refuse("idleRpm", "must be above 0");
        out.idleRpm = fallback.idleRpm;
    }
    // Compared with out.idleRpm, not the wanted one, so the idle speed must be repaired first.
    if (!positive(wanted.redlineRpm) || wanted.redlineRpm <= out.idleRpm + 1000) {
        refuse("redlineRpm", "must be more than 1000 above idleRpm");
        // The default red line may itself be too low for a high idle: with idle 5500 the default
        // 6200 breaks the rule, so 7500 is used.
        out.redlineRpm = std::max(fallback.redlineRpm, out.idleRpm + 2000);
    }
    const bool ratiosOk = !wanted.gearRatios.empty() && wanted.gearRatios.size() <= 8 &&
                          std::all_of(wanted.gearRatios.begin(), wanted.gearRatios.end(), positive);
    if (!ratiosOk) {
        refuse("gearRatios", "must hold 1 to 8 ratios, each above 0");
        out.gearRatios = fallback.gearRatios;
    }
    auto check = [&](float DrivetrainTuning::*field, const char* name, bool ok, const char* rule) {
        if (ok) return;
        refuse(name, rule);
        out.*field = fallback.*field;
    };
    check(&DrivetrainTuning::reverseRatio, "reverseRatio", positive(wanted.reverseRatio), "must be above 0");
    check(&DrivetrainTuning::finalDrive, "finalDrive", positive(wanted.finalDrive), "must be above 0");
    check(&DrivetrainTuning::efficiency, "efficiency", positive(wanted.efficiency) && wanted.efficiency <= 1,
          "must be above 0 and at most 1");
    check(&DrivetrainTuning::shiftTime, "shiftTime", std::isfinite(wanted.shiftTime) && wanted.shiftTime >= 0,
          "must be 0 or more");
    check(&DrivetrainTuning::wheelRadius, "wheel radius", positive(wanted.wheelRadius), "must be above 0");
    return out;
}

// The curve reads tuning_, since the parameter has been moved from; this needs tuning_ declared
// before curve_.
Drivetrain::Drivetrain(DrivetrainTuning tuning) : tuning_(std::move(tuning)), curve_(tuning_.torqueCurve) {}

float Drivetrain::ratio(int gear) const {
    if (gear == kReverse) return tuning_.reverseRatio;
    if (gear <= kNeutral || gear > topGear()) return 0;
    return tuning_.gearRatios[static_cast<std::size_t>(gear - 1)];
}

float Drivetrain::coupledRpm(int gear, float drivenSpeed) const {
    // Speed over radius is radians per second, turned here into rpm. With the default tuning, 10
    // m/s is about 318 wheel rpm, and in first gear 318 * 3.55 * 4.07 gives about 4600 engine rpm.
    // Neutral has ratio 0 and so gives 0.
    const float wheelRpm =
        std::abs(drivenSpeed) / tuning_.wheelRadius * 60.0f / (2.0f * std::numbers::pi_v<float>);
    return wheelRpm * ratio(gear) * tuning_.finalDrive;
}

void Drivetrain::engage(int gear) {
    gear = std::clamp(gear, kReverse, topGear());
    // Without this, asking for the same gear on every step would restart the shift time and the
    // car would never drive.
    if (gear == gear_) return;
    gear_ = gear;
    shiftLeft_ = tuning_.shiftTime;
    sinceShift_ = 0;
}

bool Drivetrain::gearUp() {
    if (gear_ >= topGear()) return false;
    engage(gear_ + 1);
    return true;
}

bool Drivetrain::gearDown(float drivenSpeed) {
    if (gear_ <= kNeutral) return false;
    // At 15 m/s the default first gear would turn the engine at about 6900 rpm, over the 6200 red
    // line, so second is kept. Going from first to neutral needs no such check.
    if (gear_ > 1 && coupledRpm(gear_ - 1, drivenSpeed) >= tuning_.redlineRpm) return false;
    engage(gear_ - 1);
    return true;
}

bool Drivetrain::selectReverse(float drivenSpeed) {
    if (std::abs(drivenSpeed) > kReverseSpeed) return false;
    engage(kReverse);
    return true;
}

void Drivetrain::shiftAutomatically(float throttle, float coupled) {
    // Neutral and reverse are left alone: the automatic box moves only among the forward gears.
    if (gear_ < 1 || shifting() || sinceShift_ < kAutomaticSettleTime) return;
    // The two thresholds must stay well apart, or a change up would call for a change down. With
    // the default tuning at full throttle, first changes up above 5600 rpm; second then turns at
    // about 3076, still above the 2400 that changes down.
    const float up = std::lerp(2500.0f, tuning_.redlineRpm - 600.0f, throttle);
    const float down = std::lerp(1200.0f, 2400.0f, throttle);
    if (coupled > up && gear_ < topGear())
        engage(gear_ + 1);
    else if (coupled < down && gear_ > 1)
        engage(gear_ - 1);
}

DriveOutput Drivetrain::step(const DriveRequest& request, float dt) {
    // Both clocks run before the engine check, so a shift under way still finishes with the engine
    // off.
    sinceShift_ += dt;
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    const float throttle = request.throttle;
    if (!request.engineOn) {
        rpm_ = approach(rpm_, 0, kFreeRevRate * dt);
        return {};
    }
    const float coupled = coupledRpm(gear_, request.drivenSpeed);
    if (request.automatic) shiftAutomatically(throttle, coupled);
    // Tested after the automatic box, so a change it has just begun, with a shift time above 0,
    // cuts the drive in this same step.
    if (gear_ == kNeutral || shifting()) {
        const float freeRev = tuning_.idleRpm + throttle * (tuning_.redlineRpm - tuning_.idleRpm);
        rpm_ = approach(rpm_, freeRev, kFreeRevRate * dt);
        return {};
    }
    // At the default idle of 850 this is 1525 rpm at half throttle and 2200 at full. An idle above
    // 2200 is used as it stands.
    const float launch = tuning_.idleRpm + throttle * std::max(0.0f, kLaunchRpm - tuning_.idleRpm);
    rpm_ = std::max(coupled, launch);
    const float gearing = ratio(gear_) * tuning_.finalDrive;
    DriveOutput out;
    const float torque = rpm_ >= tuning_.redlineRpm ? 0.0f : throttle * curve_.at(rpm_) * request.torqueScale;
    // In first gear with the default tuning, 100 newton metres give 100 * 14.45 * 0.85 / 0.3,
    // about 4090 newtons. The torque carries no direction, so reverse sets the sign here.
    out.force =
        torque * gearing * tuning_.efficiency / tuning_.wheelRadius * (gear_ == kReverse ? -1.0f : 1.0f);
    // Uses the coupled speed, not rpm_, which the launch speed may have raised; at or below idle
    // the engine does not hold the car back.
    if (throttle < 0.05f && coupled > tuning_.idleRpm)
        out.engineBraking = kEngineDragPerRpm * coupled * gearing / tuning_.wheelRadius;
    return out;
}

}  // namespace kerbside

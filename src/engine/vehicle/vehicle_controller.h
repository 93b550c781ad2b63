#pragma once
// VehicleController: the player's car, on the root object of the car beside its
// Rigidbody, with four (or more) VehicleWheels on child objects. It is Bullet's raycast
// vehicle: each wheel is a spring on a ray that finds the road, the tyres push the body
// along, and the body is the Rigidbody's, so the car collides and triggers zones like
// any body.
//
// Every fixed step it combines its input sources (vehicle_input.h), works the gearbox
// and the engine (drivetrain.h), the brakes, the steering (steering.h) and the air's
// drag, and hands the result to the wheels for the physics step.
//
// How it drives, for a learner: the engine answers the pedal over a fraction of a
// second; pressing the brake overrides the gas; a car standing with no gas holds itself
// on its brakes (and so never creeps nor reads a speed at rest); with the automatic box
// the pedals choose forward or reverse from a standstill (pedal_direction.h); with the
// semi-automatic box (`semiAutomatic`) the driver shifts with GearUp, GearDown and
// GearReverse, and the gas drives whichever gear is in.
//
// The body starts with the axes in `constraintsUntilReleased` frozen (by default it
// may settle on its springs but neither roll away nor turn) until release() clears
// every frozen axis; clearing the Rigidbody's constraints directly releases it too.
// Hard knocks (onCollisionEnter faster than `hardImpactKmh` along the contact normal)
// add damage, which costs the engine some of its pull until repair().
//
// Tuning fields (engine, gearbox, brakes, steering, resistance, the wheels) are read
// and checked when the car is built, at its start; a value that cannot work is logged
// and replaced by the default. `semiAutomatic` and `ignoreRays` are read every step.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/pedal_direction.h"
#include "engine/vehicle/steering.h"
#include "engine/vehicle/vehicle_input.h"

class btRaycastVehicle;

namespace kerbside {

class VehicleWheel;
class WheelRaycaster;

class VehicleController : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleController";
    static void reflect(TypeBuilder<VehicleController>& t);
    static constexpr float kKmhPerMs = 3.6f;

    VehicleController();
    ~VehicleController() override;

    // The semi-automatic gear flag: the driver shifts (GearUp, GearDown, GearReverse).
    bool semiAutomatic = false;
    // Rigidbody constraint flags held until release().
    std::int32_t constraintsUntilReleased = kFreezePositionX | kFreezePositionZ | kFreezeRotation;
    // Collision groups (PhysicsWorld's k...Group flags) the wheel rays pass through, on
    // top of trigger volumes, which they never see.
    std::int32_t ignoreRays = 0;

    // Engine and gearbox.
    std::vector<Vec2> torqueCurve = TorqueCurve::hatchback();  // (rpm, newton metres)
    float idleRpm = DrivetrainTuning{}.idleRpm;
    float redlineRpm = DrivetrainTuning{}.redlineRpm;
    std::vector<float> gearRatios = DrivetrainTuning{}.gearRatios;
    float reverseRatio = DrivetrainTuning{}.reverseRatio;
    float finalDrive = DrivetrainTuning{}.finalDrive;
    float drivetrainEfficiency = DrivetrainTuning{}.efficiency;
    float shiftTime = DrivetrainTuning{}.shiftTime;
    // Brakes: newtons over all four wheels at a full pedal, the front axle's share of
    // them, and the hand brake's newtons on the rear wheels.
    float brakeForce = 9000;
    float frontBrakeShare = 0.65f;
    float handbrakeForce = 4500;
    // Steering.
    float maxSteerAngle = SteeringTuning{}.maxAngle;
    float highSpeedSteerAngle = SteeringTuning{}.highSpeedAngle;
    float highSpeedKmh = SteeringTuning{}.highSpeedKmh;
    float steerRate = SteeringTuning{}.turnRate;
    float steerReturnRate = SteeringTuning{}.returnRate;
    // Resistance: air drag in newtons per (m/s)^2 and the tyres' rolling resistance as a
    // share of the car's weight.
    float airDrag = 0.42f;
    float rollingResistance = 0.012f;
    // Damage.
    float hardImpactKmh = 12;

    // Inputs. The plain setter is the keyboard's and gamepad's.
    void setInput(const VehicleInput& input) { setInput(InputSource::Device, input); }
    void setInput(InputSource source, const VehicleInput& input);
    const VehicleInput& input(InputSource source) const;
    // What the car follows this step: every source combined, or the one it listens to.
    VehicleInput combinedInput() const {
        return onlyFrom_ ? sanitized(inputs_[static_cast<std::size_t>(*onlyFrom_)]) : combine(inputs_);
    }
    // From now on the car follows `source` alone (a demonstration drive, where the
    // player's fingers and keys must not join the instructor's); nullopt: every source.
    void listenOnlyTo(std::optional<InputSource> source) { onlyFrom_ = source; }
    // For scripts and bindings: set one value of the keyboard's input.
    void SetThrottle(float throttle);
    void SetBrake(float brake);
    void SetSteer(float steer);
    void SetHandbrake(bool pulled);

    // Gears: -1 reverse, 0 neutral, 1 and up. The operations act with semiAutomatic on.
    void GearUp();
    void GearDown();
    void GearReverse();
    int gear() const { return drivetrain_.gear(); }
    bool shifting() const { return drivetrain_.shifting(); }
    float rpm() const { return drivetrain_.rpm(); }

    void EngineOn() { engineRunning_ = true; }
    void EngineOff() { engineRunning_ = false; }
    bool engineRunning() const { return engineRunning_; }

    // Clears every frozen axis of the car's Rigidbody.
    void release();
    bool released() const;

    // Damage: 0 .. 100, and how many hard knocks gave it.
    float damage() const { return damage_; }
    int hardHits() const { return hardHits_; }
    void repair();

    // km/h, 0 or more: how fast the wheels roll, which is 0 for a car at rest.
    float speed() const;
    // m/s along the car, negative backward.
    float forwardSpeed() const;
    // Degrees, positive to the right.
    float steerAngle() const { return steerAngle_; }

    // The front wheel furthest to the right, or null; available before the car is built.
    VehicleWheel* frontRightWheel() const;
    // True once the car is built on its body (its start, given a Rigidbody and wheels).
    bool built() const { return vehicle_ != nullptr; }
    bool wheelInContact(int index) const;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onCollisionEnter(const Collision& collision) override;

  private:
    struct WheelSlot;
    // The brake, resistance and damage fields as checked when the car was built; until
    // then, their defaults.
    struct Tuning {
        float brakeForce;
        float frontBrakeShare;
        float handbrakeForce;
        float airDrag;
        float rollingResistance;
        float hardImpactKmh;
    };

    VehicleInput& device() { return inputs_[static_cast<std::size_t>(InputSource::Device)]; }
    bool build();
    // Adds the wheels to Bullet's vehicle; the driven wheels' mean radius.
    float addWheels(const std::vector<VehicleWheel*>& found);
    void checkSteering();
    void checkTuning();
    void addToWorld();
    void removeFromWorld();
    std::string where() const;
    float wheelSpeed(int index) const;
    float meanSpeed(bool drivenOnly) const;
    void applyDrive(const VehicleInput& in, float along, float dt);
    void applySteering(float steer, float along, float dt);
    void applyAirDrag();

    Handle<Rigidbody> body_;
    std::unique_ptr<WheelRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::vector<WheelSlot> wheels_;
    int frontWheels_ = 0;
    int drivenWheels_ = 0;
    Tuning tuning_;
    bool inWorld_ = false;
    bool lockedAtWake_ = false;
    VehicleInputs inputs_{};
    std::optional<InputSource> onlyFrom_;
    Drivetrain drivetrain_;
    PedalDirection pedals_;
    SteeringTuning steering_;
    float mass_ = 1;
    float throttle_ = 0;
    float steerAngle_ = 0;
    bool engineRunning_ = true;
    float damage_ = 0;
    int hardHits_ = 0;
};

}  // namespace kerbside

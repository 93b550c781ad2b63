// The car as a component: its fields and operations, its inputs, gears, release and
// damage, and building Bullet's vehicle on its body at start. The fixed step itself is
// in vehicle_drive.cpp.

#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_registry.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "engine/vehicle/wheel_raycaster.h"
#include "engine/vehicle/wheel_slot.h"

namespace kerbside {

using physics_detail::toBullet;

namespace {

constexpr float kGravity = -PhysicsWorld::kGravity;
// Damage points per km/h of a hard knock.
constexpr float kDamagePerKmh = 0.5f;
// Side forces act this far up the body's height only, so that a hard turn leans the car
// without tipping it over.
constexpr float kRollInfluence = 0.1f;
// Bump damping as a share of rebound damping: a wheel rides up over a kerb freely and
// is held back coming down, as a car's dampers are.
constexpr float kBumpDamping = 0.6f;

// NaN and infinity fail here as well as in nonNegative, so a checked tuning value is a finite
// number.
bool positive(float v) {
    return std::isfinite(v) && v > 0;
}
bool nonNegative(float v) {
    return std::isfinite(v) && v >= 0;
}

// `value` when `ok`, else `fallback`, with an error naming the field.
float checked(Log& log, const std::string& where, const char* field, float value, bool ok, const char* rule,
              float fallback) {
    if (ok) return value;
    // Only the returned value is replaced. The component's public field keeps what was set, so
    // code after the build must read the checked copies, not the fields.
    log.error(where + ": " + field + " " + std::to_string(value) + " refused: it must be " + rule +
              "; using " + std::to_string(fallback));
    return fallback;
}

}  // namespace

void VehicleController::reflect(TypeBuilder<VehicleController>& t) {
    t.field("semiAutomatic", &VehicleController::semiAutomatic);
    t.field("constraintsUntilReleased", &VehicleController::constraintsUntilReleased);
    t.field("ignoreRays", &VehicleController::ignoreRays);
    t.field("torqueCurve", &VehicleController::torqueCurve);
    t.field("idleRpm", &VehicleController::idleRpm);
    t.field("redlineRpm", &VehicleController::redlineRpm);
    t.field("gearRatios", &VehicleController::gearRatios);
    t.field("reverseRatio", &VehicleController::reverseRatio);
    t.field("finalDrive", &VehicleController::finalDrive);
    t.field("drivetrainEfficiency", &VehicleController::drivetrainEfficiency);
    t.field("shiftTime", &VehicleController::shiftTime);
    t.field("brakeForce", &VehicleController::brakeForce);
    t.field("frontBrakeShare", &VehicleController::frontBrakeShare);
    t.field("handbrakeForce", &VehicleController::handbrakeForce);
    t.field("maxSteerAngle", &VehicleController::maxSteerAngle);
    t.field("highSpeedSteerAngle", &VehicleController::highSpeedSteerAngle);
    t.field("highSpeedKmh", &VehicleController::highSpeedKmh);
    t.field("steerRate", &VehicleController::steerRate);
    t.field("steerReturnRate", &VehicleController::steerReturnRate);
    t.field("airDrag", &VehicleController::airDrag);
    t.field("rollingResistance", &VehicleController::rollingResistance);
    t.field("hardImpactKmh", &VehicleController::hardImpactKmh);
    t.op("SetThrottle", &VehicleController::SetThrottle);
    t.op("SetBrake", &VehicleController::SetBrake);
    t.op("SetSteer", &VehicleController::SetSteer);
    t.op("SetHandbrake", &VehicleController::SetHandbrake);
    t.op("GearUp", &VehicleController::GearUp);
    t.op("GearDown", &VehicleController::GearDown);
    t.op("GearReverse", &VehicleController::GearReverse);
    t.op("EngineOn", &VehicleController::EngineOn);
    t.op("EngineOff", &VehicleController::EngineOff);
    t.op("Release", &VehicleController::release);
    t.op("Repair", &VehicleController::repair);
}

// The public fields are declared before `tuning_`, so they already hold their defaults here.
// onCollisionEnter can therefore use `tuning_` before the car is built, and checkTuning finds its
// fallbacks in it.
VehicleController::VehicleController()
    : tuning_{brakeForce, frontBrakeShare, handbrakeForce, airDrag, rollingResistance, hardImpactKmh} {}

// Bullet's world holds a plain pointer to the vehicle, so the vehicle must leave the world before
// the members are destroyed.
VehicleController::~VehicleController() {
    removeFromWorld();
}

std::string VehicleController::where() const {
    return "VehicleController on " + gameObject().path();
}

// ---- inputs -------------------------------------------------------------------------

void VehicleController::setInput(InputSource source, const VehicleInput& input) {
    // Replaces the source's whole input, which then stays until the next call. A source that stops
    // driving has to send an empty one.
    inputs_[static_cast<std::size_t>(source)] = input;
}

const VehicleInput& VehicleController::input(InputSource source) const {
    return inputs_[static_cast<std::size_t>(source)];
}

void VehicleController::SetThrottle(float throttle) {
    // The four setters each change one value of the Device input and leave the others, whereas
    // setInput for that source overwrites them all.
    device().throttle = throttle;
}
void VehicleController::SetBrake(float brake) {
    device().brake = brake;
}
void VehicleController::SetSteer(float steer) {
    device().steer = steer;
}
void VehicleController::SetHandbrake(bool pulled) {
    device().handbrake = pulled;
}

// ---- gears, body, damage ------------------------------------------------------------

void VehicleController::GearUp() {
    if (semiAutomatic) drivetrain_.gearUp();
}

void VehicleController::GearDown() {
    // The driven wheels' mean speed goes along, as it does for reverse, so the drivetrain gets the
    // road speed with the request; gearUp takes none.
    if (semiAutomatic) drivetrain_.gearDown(meanSpeed(true));
}

void VehicleController::GearReverse() {
    if (semiAutomatic) drivetrain_.selectReverse(meanSpeed(true));
}

void VehicleController::release() {
    // `body_` is set only by build(), so before the start the body is looked up on the object.
    // This lets a car be released before it is built.
    Rigidbody* rb = body_ ? body_.get() : gameObject().getComponent<Rigidbody>();
    if (!rb) {
        runtime().log().error(where() + ": release() found no Rigidbody on the car");
        return;
    }
    rb->constraints = kFreezeNone;
}

bool VehicleController::released() const {
    const Rigidbody* rb = body_ ? body_.get() : gameObject().getComponent<Rigidbody>();
    // Judged from the body itself rather than from a flag, so a car whose constraintsUntilReleased
    // is kFreezeNone counts as released from the outset. Without a body the answer is false.
    return rb && rb->constraints == kFreezeNone;
}

void VehicleController::repair() {
    damage_ = 0;
    hardHits_ = 0;
}

void VehicleController::onCollisionEnter(const Collision& collision) {
    // Only the speed along the contact normal counts, whichever way the normal points. Scraping
    // along a wall at speed while closing on it at 2 m/s is a 7.2 km/h knock, under the default
    // limit of 12.
    const float impactKmh = std::abs(glm::dot(collision.relativeVelocity, collision.normal)) * kKmhPerMs;
    if (!std::isfinite(impactKmh) || impactKmh < tuning_.hardImpactKmh) return;
    // The count stops at INT_MAX, since overflowing a signed int is undefined.
    if (hardHits_ < INT_MAX) ++hardHits_;
    // A knock at 4 m/s is 14.4 km/h and adds 7.2 points; the sum stops at 100.
    damage_ = std::min(100.0f, damage_ + impactKmh * kDamagePerKmh);
}

// ---- building -----------------------------------------------------------------------

void VehicleController::awake() {
    // Frozen before the first physics step, which may come before start.
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) {
        rb->constraints = constraintsUntilReleased;
        // Tells build() not to freeze the body a second time, which would undo a release() made
        // between awake and start.
        lockedAtWake_ = true;
    }
}

void VehicleController::start() {
    // An onEnable that ran before the build found no vehicle to add, so it is added here. A car
    // disabled by now stays out until its next onEnable.
    if (build() && isActiveAndEnabled()) addToWorld();
}

void VehicleController::onEnable() {
    runtime().service<VehicleRegistry>().add(handleOf(*this));
    addToWorld();
}

void VehicleController::onDisable() {
    // findService can give null where service is expected to deliver, so disabling also works when
    // the registry is no longer there; removeFromWorld treats the physics world the same way.
    if (VehicleRegistry* registry = runtime().findService<VehicleRegistry>())
        registry->remove(handleOf(*this));
    removeFromWorld();
}

void VehicleController::addToWorld() {
    // start and onEnable both call this, in either order, so it does nothing before the build or
    // when the vehicle is already in. Adding the action twice would step the car twice.
    if (!vehicle_ || inWorld_) return;
    runtime().service<PhysicsWorld>().bulletWorld().addAction(vehicle_.get());
    inWorld_ = true;
}

void VehicleController::removeFromWorld() {
    if (!inWorld_) return;
    if (PhysicsWorld* world = runtime().findService<PhysicsWorld>())
        world->bulletWorld().removeAction(vehicle_.get());
    // Cleared even when the physics world is gone, as there is then nothing left to remove the
    // vehicle from.
    inWorld_ = false;
}

// Turns the Rigidbody and the child wheels into Bullet's vehicle, then checks the tuning fields
// into their working copies. The failing returns come before `vehicle_` is made, so built() stays
// false and addToWorld does nothing. Bad tuning values do not fail the build; they are logged and
// replaced.
bool VehicleController::build() {
    Log& log = runtime().log();
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    if (!rb || rb->isKinematic) {
        log.error(where() +
                  (rb ? ": its Rigidbody is kinematic; a car needs a dynamic body"
                      : ": needs a Rigidbody on the same object") +
                  "; the car will not drive");
        return false;
    }
    // For a Rigidbody that was not there yet at awake.
    if (!lockedAtWake_) rb->constraints = constraintsUntilReleased;
    const std::vector<VehicleWheel*> found = gameObject().getComponentsInChildren<VehicleWheel>(true);
    if (found.empty()) {
        log.error(where() + ": has no VehicleWheel on its children; the car will not drive");
        return false;
    }
    btRigidBody* chassis = rb->bulletBody();
    body_ = handleOf(*rb);
    // Bullet gives a body that cannot be moved an inverse mass of 0; the 1 avoids dividing by it
    // here and by `mass_` in addWheels.
    mass_ = chassis->getInvMass() > 0 ? 1 / chassis->getInvMass() : 1;
    // The vehicle keeps a plain pointer to this raycaster. `raycaster_` is declared before
    // `vehicle_`, so it is destroyed after it; keep that order.
    raycaster_ = std::make_unique<WheelRaycaster>(runtime().service<PhysicsWorld>(), body_);
    vehicle_ =
        std::make_unique<btRaycastVehicle>(btRaycastVehicle::btVehicleTuning(), chassis, raycaster_.get());
    // Axis indices for right, up and forward: x, y and z, matching the car's frame elsewhere.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Has to come before the drivetrain is set up, which needs the driven wheels' radius to relate
    // engine speed to road speed.
    const float drivenRadius = addWheels(found);
    if (drivenWheels_ == 0) log.error(where() + ": no VehicleWheel isDriven; the engine drives nothing");

    // Filled by position, so the order here must follow the order of DrivetrainTuning's fields.
    const DrivetrainTuning wanted{torqueCurve,          idleRpm,      redlineRpm,
                                  gearRatios,           reverseRatio, finalDrive,
                                  drivetrainEfficiency, shiftTime,    drivenRadius};
    drivetrain_ = Drivetrain(validated(wanted, where(), log));
    checkSteering();
    checkTuning();
    return true;
}

// Gives each wheel component a Bullet wheel and a slot at the same index, using a fresh wheel's
// value wherever a setting is refused. It also counts the front and driven wheels as it goes.
float VehicleController::addWheels(const std::vector<VehicleWheel*>& found) {
    Log& log = runtime().log();
    // Wheel positions are taken into the car's frame, so the result is the same whatever place and
    // heading the car starts at.
    const Quat toCar = glm::inverse(transform().rotation());
    const Vec3 origin = transform().position();
    const VehicleWheel defaults;  // a fresh wheel's values
    const btRaycastVehicle::btVehicleTuning tuning;
    float drivenRadius = 0;
    for (VehicleWheel* w : found) {
        const std::string at = "VehicleWheel on " + w->gameObject().path();
        const float radius =
            checked(log, at, "radius", w->radius, positive(w->radius), "above 0", defaults.radius);
        const float rest =
            checked(log, at, "suspensionRestLength", w->suspensionRestLength,
                    positive(w->suspensionRestLength), "above 0", defaults.suspensionRestLength);
        const float stiffness = checked(log, at, "stiffness", w->stiffness, positive(w->stiffness), "above 0",
                                        defaults.stiffness);
        const float damping =
            checked(log, at, "damping", w->damping, nonNegative(w->damping), "0 or more", defaults.damping);
        const float friction =
            checked(log, at, "friction", w->friction, positive(w->friction), "above 0", defaults.friction);

        WheelSlot slot;
        slot.wheel = handleOf(*w);
        slot.front = w->isFront;
        slot.driven = w->isDriven;
        const Vec3 centre = toCar * (w->transform().position() - origin);
        // Bullet wants the top of the spring, not the wheel's centre. Raising the centre by the
        // rest length puts the wheel back where it was modelled when the spring is at rest: a
        // centre at height 0.3 with a rest length of 0.2 hangs from 0.5.
        slot.connection = toBullet(centre + Vec3(0, rest, 0));
        // The two vectors are the way the spring extends, down, and the axle. The returned
        // reference points into Bullet's growing wheel array, so it must not be kept past the next
        // addWheel.
        btWheelInfo& info = vehicle_->addWheel(slot.connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                               rest, radius, tuning, w->isFront);
        // Bullet's springs and dampers are per unit of the car's mass.
        info.m_suspensionStiffness = stiffness / mass_;
        info.m_wheelsDampingRelaxation = damping / mass_;
        info.m_wheelsDampingCompression = kBumpDamping * damping / mass_;
        info.m_frictionSlip = friction;
        info.m_rollInfluence = kRollInfluence;
        // Bullet takes this in centimetres: a rest length of 0.3 m gives 30, which lets the spring
        // be pressed together completely.
        info.m_maxSuspensionTravelCm = rest * 100;
        // Each spring may push with up to twice the whole car's weight, which leaves room for hard
        // landings on a single wheel.
        info.m_maxSuspensionForce = 2 * mass_ * kGravity;
        w->vehicle_ = handleOf(*this);
        // Read before the push_back, so it is this wheel's own index, in `wheels_` and in Bullet's
        // vehicle alike.
        w->index_ = static_cast<int>(wheels_.size());
        wheels_.push_back(slot);
        frontWheels_ += slot.front ? 1 : 0;
        if (slot.driven) {
            drivenRadius += radius;
            ++drivenWheels_;
        }
    }
    // The mean radius, so driven wheels of 0.28 and 0.30 give 0.29. With none driven, the default
    // radius stands in for a division by zero.
    return drivenWheels_ ? drivenRadius / static_cast<float>(drivenWheels_) : defaults.radius;
}

void VehicleController::checkSteering() {
    Log& log = runtime().log();
    const SteeringTuning d;
    // Must be settled first, because the high-speed angle below is held against the checked value,
    // not the field.
    steering_.maxAngle =
        checked(log, where(), "maxSteerAngle", maxSteerAngle, positive(maxSteerAngle) && maxSteerAngle < 80,
                "above 0 and below 80", d.maxAngle);
    // The fallback is capped too: with maxSteerAngle 10 the default of 12 would be wider than the
    // lock at a standstill, so 10 is used.
    steering_.highSpeedAngle =
        checked(log, where(), "highSpeedSteerAngle", highSpeedSteerAngle,
                positive(highSpeedSteerAngle) && highSpeedSteerAngle <= steering_.maxAngle,
                "above 0 and at most maxSteerAngle", std::min(d.highSpeedAngle, steering_.maxAngle));
    // steeringLock divides by this speed, so 0 cannot be let through.
    steering_.highSpeedKmh = checked(log, where(), "highSpeedKmh", highSpeedKmh, positive(highSpeedKmh),
                                     "above 0", d.highSpeedKmh);
    steering_.turnRate =
        checked(log, where(), "steerRate", steerRate, positive(steerRate), "above 0", d.turnRate);
    steering_.returnRate = checked(log, where(), "steerReturnRate", steerReturnRate,
                                   positive(steerReturnRate), "above 0", d.returnRate);
}

void VehicleController::checkTuning() {
    Log& log = runtime().log();
    // `tuning_` still holds the constructor's defaults at this point, and they serve as the
    // replacements.
    const Tuning fallback = tuning_;
    tuning_.brakeForce = checked(log, where(), "brakeForce", brakeForce, nonNegative(brakeForce), "0 or more",
                                 fallback.brakeForce);
    // Both ends are allowed: 0 puts all braking on the rear axle and 1 all on the front. The
    // default 0.65 of 9000 N is 5850 N in front.
    tuning_.frontBrakeShare = checked(log, where(), "frontBrakeShare", frontBrakeShare,
                                      nonNegative(frontBrakeShare) && frontBrakeShare <= 1, "within 0..1",
                                      fallback.frontBrakeShare);
    tuning_.handbrakeForce = checked(log, where(), "handbrakeForce", handbrakeForce,
                                     nonNegative(handbrakeForce), "0 or more", fallback.handbrakeForce);
    tuning_.airDrag =
        checked(log, where(), "airDrag", airDrag, nonNegative(airDrag), "0 or more", fallback.airDrag);
    tuning_.rollingResistance = checked(log, where(), "rollingResistance", rollingResistance,
                                        nonNegative(rollingResistance) && rollingResistance < 1,
                                        "within 0..1", fallback.rollingResistance);
    // A limit of 0 would make every touch count as a hard knock, since onCollisionEnter skips only
    // impacts below it.
    tuning_.hardImpactKmh = checked(log, where(), "hardImpactKmh", hardImpactKmh, positive(hardImpactKmh),
                                    "above 0", fallback.hardImpactKmh);
}

}  // namespace kerbside

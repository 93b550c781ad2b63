// The car's fixed step (inputs through the gearbox and engine to the wheels' push and
// brakes, the steering, the air's drag) and what the wheels report back.

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_wheel.h"
#include "engine/vehicle/wheel_raycaster.h"
#include "engine/vehicle/wheel_slot.h"

namespace kerbside {

using physics_detail::fromBullet;

namespace {

constexpr float kGravity = -PhysicsWorld::kGravity;
// How fast the engine follows the pedal, throttle per second: up gently, off quicker.
constexpr float kThrottleRise = 2.5f;
constexpr float kThrottleFall = 5.0f;
constexpr float kPressed = 0.05f;
// Slower than this (m/s) with no gas the car holds itself on its brakes, with this
// share of its weight: enough for any street's slope.
constexpr float kHoldSpeed = 0.5f;
constexpr float kHoldShare = 0.6f;
// The share of the engine's torque that a car damaged to 100 has lost.
constexpr float kDamageTorqueLoss = 0.3f;

float approach(float value, float target, float rise, float fall, float dt) {
    return value < target ? std::min(value + rise * dt, target) : std::max(value - fall * dt, target);
}

}  // namespace

// ---- the fixed step -----------------------------------------------------------------

void VehicleController::fixedUpdate() {
    if (!vehicle_) return;
    Rigidbody* rb = body_.get();
    if (!rb) {
        runtime().log().error(where() + ": its Rigidbody is gone; the car stops driving");
        removeFromWorld();
        vehicle_.reset();
        return;
    }
    if (!rb->isActiveAndEnabled()) {
        removeFromWorld();
        return;
    }
    addToWorld();
    const float dt = static_cast<float>(runtime().time().fixedDeltaTime());
    raycaster_->setIgnoredGroups(ignoreRays);
    const VehicleInput in = combinedInput();
    const float along = forwardSpeed();
    applyDrive(in, along, dt);
    applySteering(in.steer, along, dt);
    applyAirDrag();
    // A sleeping body would bank the springs' pushes and leap when it woke.
    vehicle_->getRigidBody()->activate(true);
}

void VehicleController::applyDrive(const VehicleInput& in, float along, float dt) {
    const float drivenSpeed = meanSpeed(true);
    const bool automatic = !semiAutomatic;
    const PedalDirection::Result pedals =
        pedals_.update(in.throttle, in.brake, along, drivetrain_.gear() == Drivetrain::kReverse);
    float gas = in.throttle;
    float brake = in.brake;
    if (automatic) {
        if (pedals.select < 0)
            drivetrain_.engage(Drivetrain::kReverse);
        else if (pedals.select > 0 || (drivetrain_.gear() == Drivetrain::kNeutral && pedals.drive > kPressed))
            drivetrain_.engage(1);
        gas = pedals.drive;
        brake = pedals.brake;
    }
    const bool braking = brake > kPressed;
    throttle_ = approach(throttle_, braking ? 0.0f : gas, kThrottleRise, kThrottleFall, dt);
    const DriveOutput drive = drivetrain_.step(
        {throttle_, drivenSpeed, engineRunning_, automatic, 1 - kDamageTorqueLoss * damage_ / 100}, dt);

    const Tuning& t = tuning_;
    const int front = frontWheels_;
    const int driven = drivenWheels_;
    const int count = static_cast<int>(wheels_.size());
    const int rear = count - front;
    const float weight = mass_ * kGravity;
    const bool hold = std::abs(along) < kHoldSpeed && throttle_ < kPressed;
    for (int i = 0; i < count; ++i) {
        const WheelSlot& w = wheels_[static_cast<std::size_t>(i)];
        const float axleShare = w.front ? (rear ? t.frontBrakeShare : 1.0f) / static_cast<float>(front)
                                        : (front ? 1 - t.frontBrakeShare : 1.0f) / static_cast<float>(rear);
        const float rolling = t.rollingResistance * weight / static_cast<float>(count);
        float resist = rolling + (hold ? kHoldShare * weight / static_cast<float>(count) : 0.0f);
        if (w.driven) resist += drive.engineBraking / static_cast<float>(driven);
        const bool handbraked = !w.front && in.handbrake;
        if (handbraked) resist += t.handbrakeForce / static_cast<float>(rear);
        const float brakeNewtons = brake * t.brakeForce * axleShare + resist;
        // Bullet lets a wheel either push or brake in a step: a brake pedal or a hand
        // brake stops its push, and a pushing wheel's rolling loss comes off the push.
        float push = (w.driven && !braking && !handbraked) ? drive.force / static_cast<float>(driven) : 0.0f;
        if (push != 0) push = std::copysign(std::max(0.0f, std::abs(push) - rolling), push);
        vehicle_->applyEngineForce(push, i);
        vehicle_->setBrake(brakeNewtons * dt, i);  // Bullet's brake is an impulse per step
    }
}

void VehicleController::applySteering(float steer, float along, float dt) {
    const float lock = steeringLock(steering_, std::abs(along) * kKmhPerMs);
    steerAngle_ = steerToward(steering_, steerAngle_, steer * lock, dt);
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        if (!wheels_[i].front) continue;
        vehicle_->setSteeringValue(glm::radians(steerAngle_), static_cast<int>(i));
        if (VehicleWheel* w = wheels_[i].wheel.get()) w->steerAngle_ = steerAngle_;
    }
}

void VehicleController::applyAirDrag() {
    Rigidbody& rb = *body_;
    const Vec3 v = rb.velocity();
    const float s = glm::length(v);
    if (s > 0) rb.addForce(-tuning_.airDrag * s * v);
}

// ---- what the wheels do -------------------------------------------------------------

float VehicleController::wheelSpeed(int index) const {
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    if (!info.m_raycastInfo.m_isInContact) {
        // A wheel in the air spins on as Bullet turns it.
        return info.m_deltaRotation * info.m_wheelsRadius /
               static_cast<float>(runtime().time().fixedDeltaTime());
    }
    const btRigidBody& chassis = *vehicle_->getRigidBody();
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const btVector3 velocity =
        chassis.getVelocityInLocalPoint(basis * wheels_[static_cast<std::size_t>(index)].connection);
    const btVector3& normal = info.m_raycastInfo.m_contactNormalWS;
    btVector3 forward = basis.getColumn(2);
    forward -= normal * forward.dot(normal);
    const btScalar length = forward.length();
    return length > btScalar(1e-6) ? forward.dot(velocity) / length : 0;
}

float VehicleController::meanSpeed(bool drivenOnly) const {
    if (!vehicle_) return 0;
    float sum = 0;
    int n = 0;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        if (drivenOnly && !wheels_[i].driven) continue;
        sum += wheelSpeed(static_cast<int>(i));
        ++n;
    }
    if (n == 0) return drivenOnly ? meanSpeed(false) : 0;
    return sum / static_cast<float>(n);
}

float VehicleController::forwardSpeed() const {
    return meanSpeed(false);
}

float VehicleController::speed() const {
    return std::abs(forwardSpeed()) * kKmhPerMs;
}

bool VehicleController::wheelInContact(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return false;
    return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

VehicleWheel* VehicleController::frontRightWheel() const {
    VehicleWheel* best = nullptr;
    float bestX = 0;
    const Transform& car = transform();
    for (VehicleWheel* w : gameObject().getComponentsInChildren<VehicleWheel>(true)) {
        const float x = car.inverseTransformDirection(w->transform().position() - car.position()).x;
        if (w->isFront && x > bestX) {
            best = w;
            bestX = x;
        }
    }
    return best;
}

void VehicleController::lateUpdate() {
    if (!vehicle_ || !inWorld_) return;
    const Transform& car = transform();
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const VehicleWheel* w = wheels_[i].wheel.get();
        SceneObject* model = w ? w->model.get() : nullptr;
        if (!model) continue;
        // Posed here rather than by Bullet's updateWheelTransform, which would clear the
        // wheel's contact until the next step.
        const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
        const Vec3 top = fromBullet(wheels_[i].connection);
        const Vec3 centre =
            car.position() + car.rotation() * (top - Vec3(0, info.m_raycastInfo.m_suspensionLength, 0));
        const float spin = glm::degrees(std::fmod(info.m_rotation, 2 * SIMD_PI));
        const Quat pose = car.rotation() * math::angleAxis(wheels_[i].front ? steerAngle_ : 0.0f, math::kUp) *
                          math::angleAxis(spin, math::kRight);
        model->transform().setPositionAndRotation(centre, pose);
    }
}

}  // namespace kerbside

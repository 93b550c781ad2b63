/*
 * Turns the on-screen controls into a car's touch input. fixedUpdate() and applyNow() both read
 * the pedals through held() and the steer through steering(), keep the result in input_ and pass
 * it on with give(). update() handles only the fade, which runs per frame. driving_ remembers the
 * car that last got the input, so it can be released when the car changes or the component is
 * disabled.
 */
#include "engine/vehicle/vehicle_mobile_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/active_input.h"
#include "engine/input/pointer_input.h"
#include "engine/input/tilt_input.h"
#include "engine/vehicle/hold_control.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_registry.h"
#include "engine/vehicle/vehicle_settings.h"

namespace kerbside {

namespace {

// At tilt sensitivity 1 (a new player's) a tilt of 30 degrees (half a g across the
// screen) gives a full lock.
constexpr float kTiltGain = 2;

}  // namespace

void VehicleMobileControls::reflect(TypeBuilder<VehicleMobileControls>& t) {
    t.field("gas", &VehicleMobileControls::gas);
    t.field("brake", &VehicleMobileControls::brake);
    t.field("left", &VehicleMobileControls::left);
    t.field("right", &VehicleMobileControls::right);
    t.field("steeringWheel", &VehicleMobileControls::steeringWheel);
    t.field("vehicle", &VehicleMobileControls::vehicle);
    t.field("fadeSeconds", &VehicleMobileControls::fadeSeconds);
}

VehicleController* VehicleMobileControls::drivenCar() const {
    if (VehicleController* car = vehicle.get()) return car;
    return runtime().service<VehicleRegistry>().newest();
}

bool VehicleMobileControls::held(const Handle<SceneObject>& control) const {
    const SceneObject* object = control.get();
    if (!object || !object->activeInHierarchy()) return false;
    const HoldControl* hold = object->getComponent<HoldControl>();
    return hold && hold->isHeld();
}

float VehicleMobileControls::steering(float dt) {
    const VehicleSettings& settings = runtime().service<VehicleSettings>();
    // The buttons' swing is dropped while another way of steering is chosen, so going back to
    // buttons starts from the centre.
    if (settings.tilt() || settings.steeringWheel()) buttonSteer_ = 0;
    if (settings.tilt()) {
        if (runtime().service<ActiveInput>().deviceDriving()) return 0;
        const float tilt = runtime().service<TiltInput>().sideways();
        return std::clamp(tilt * settings.tiltSensitivity() * kTiltGain, -1.0f, 1.0f);
    }
    if (settings.steeringWheel()) {
        const SceneObject* object = steeringWheel.get();
        const SteeringWheelControl* wheel =
            object && object->activeInHierarchy() ? object->getComponent<SteeringWheelControl>() : nullptr;
        return wheel && wheel->isActiveAndEnabled() ? wheel->steer() : 0.0f;
    }
    // Holding both buttons cancels to 0, the same target as holding neither.
    const float target = (held(right) ? 1.0f : 0.0f) - (held(left) ? 1.0f : 0.0f);
    const float step = settings.buttonSensitivity() * dt;
    // Moves by at most one step and lands exactly on the target. At a sensitivity of 3 and a dt of
    // 0.02 that is 0.06 a call, so 17 calls reach full lock; a dt of 0 leaves the steer unchanged.
    buttonSteer_ += std::clamp(target - buttonSteer_, -step, step);
    return buttonSteer_;
}

void VehicleMobileControls::give() {
    // The car is looked up on each call because the newest one can change. The previous car is
    // released first, or it would keep the last touch input it was given.
    VehicleController* car = drivenCar();
    if (VehicleController* before = driving_.get(); before && before != car)
        before->setInput(InputSource::Touch, {});
    driving_ = car ? handleOf(*car) : Handle<VehicleController>();
    if (car) car->setInput(InputSource::Touch, input_);
}

void VehicleMobileControls::start() {
    // Tilt steers from the way the player holds the device as the lesson begins.
    runtime().service<TiltInput>().calibrate();
}

void VehicleMobileControls::applyNow() {
    input_.throttle = held(gas) ? 1.0f : 0.0f;
    input_.brake = held(brake) ? 1.0f : 0.0f;
    // No time passes between fixed steps, so dt is 0; a real dt here would make the buttons swing
    // faster with each pointer change.
    input_.steer = steering(0);
    give();
}

void VehicleMobileControls::fixedUpdate() {
    const float dt = static_cast<float>(runtime().time().fixedDeltaTime());
    input_.throttle = held(gas) ? 1.0f : 0.0f;
    input_.brake = held(brake) ? 1.0f : 0.0f;
    input_.steer = steering(dt);
    give();
}

void VehicleMobileControls::update() {
    // Real time, so the controls fade as fast behind a pause window as on the road.
    const float target = runtime().service<ActiveInput>().deviceDriving() ? 0.0f : 1.0f;
    // 0.3 s gives a speed of about 3.3 a second; a zero, negative or non-finite time gives a speed
    // so high that the fade ends in the first frame with any elapsed time.
    const float speed = std::isfinite(fadeSeconds) && fadeSeconds > 0 ? 1 / fadeSeconds : 1e9f;
    const float step = speed * static_cast<float>(runtime().time().unscaledDeltaTime());
    shown_ += std::clamp(target - shown_, -step, step);
    for (const Handle<SceneObject>* control : {&gas, &brake, &left, &right, &steeringWheel})
        if (SceneObject* object = control->get())
            if (HoldControl* hold = object->getComponent<HoldControl>()) hold->setShown(shown_);
}

void VehicleMobileControls::onEnable() {
    runtime().service<PointerInput>().addDriver(*this);
}

// Releases the car recorded in driving_, not drivenCar(), which may by now name a car that never
// got this input. Clearing input_ makes lastInput() report released controls too.
void VehicleMobileControls::onDisable() {
    runtime().service<PointerInput>().removeDriver(*this);
    input_ = {};
    buttonSteer_ = 0;
    if (VehicleController* car = driving_.get()) car->setInput(InputSource::Touch, {});
}

}  // namespace kerbside

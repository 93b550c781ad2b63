#pragma once
// VehicleMobileControls: binds the on-screen driving controls to a car. The level's
// layout names which objects act as gas, brake, left, right and steering wheel (a
// HoldControl, or a SteeringWheelControl for the wheel, on each); an object that is
// hidden, or has no such control, is not pressed. Every fixed step, and at once when a
// pointer changes what is held (pointer_input.h), the controls give the car their touch
// input:
//   gas and brake   1 while held;
//   steering        by VehicleSettings: the steering wheel's angle, or the device's
//                   tilt (tilt_input.h, from the rest position the lesson started at)
//                   times the tilt sensitivity, or else the left and right buttons,
//                   which swing the steer toward their side at the button sensitivity
//                   (steer per second) and back to the centre when let go.
// The car is `vehicle`, or when that is empty the newest car (vehicle_registry.h).
//
// While a keyboard or gamepad drives (active_input.h) the controls fade out over
// `fadeSeconds` of real time and tilt stops steering, so that the device is the only
// driver; the next touch brings them back (and presses what it lands on).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/vehicle/vehicle_input.h"

namespace kerbside {

class HoldControl;
class SceneObject;
class VehicleController;

class VehicleMobileControls : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleMobileControls";
    static void reflect(TypeBuilder<VehicleMobileControls>& t);

    Handle<SceneObject> gas;
    Handle<SceneObject> brake;
    Handle<SceneObject> left;
    Handle<SceneObject> right;
    Handle<SceneObject> steeringWheel;
    Handle<VehicleController> vehicle;
    float fadeSeconds = 0.3f;

    // The car the controls drive now; null when there is none.
    VehicleController* drivenCar() const;
    // What the controls gave at the last fixed step or change.
    const VehicleInput& lastInput() const { return input_; }
    // How much the controls show: 1 in full, 0 faded out.
    float shown() const { return shown_; }

    // Gives the car the controls' input now, between fixed steps: the pedals and the
    // wheel or tilt as they are, the buttons' steer where it has swung to.
    void applyNow();

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    bool held(const Handle<SceneObject>& control) const;
    float steering(float dt);
    void give();

    VehicleInput input_;
    float buttonSteer_ = 0;
    float shown_ = 1;
    Handle<VehicleController> driving_;
};

}  // namespace kerbside

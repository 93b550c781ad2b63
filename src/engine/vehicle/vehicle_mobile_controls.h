#pragma once
// VehicleMobileControls: binds the on-screen driving controls to a car. The level's
// layout names which objects act as gas, brake, left, right and steering wheel (a
// HoldControl, or a SteeringWheelControl for the wheel, on each); an object that is
// hidden, or has no such control, is not pressed. Every fixed step the controls give
// the car their touch input:
//   gas and brake   1 while held;
//   steering        by VehicleSettings: the steering wheel's angle, or the device's
//                   tilt times the tilt sensitivity, or else the left and right buttons,
//                   which swing the steer toward their side at the button sensitivity
//                   (steer per second) and back to the centre when let go.
// The car is `vehicle`, or when that is empty the newest car (vehicle_registry.h).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/vehicle/vehicle_input.h"

namespace kerbside {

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

    // The device's sideways tilt: its accelerometer's reading across the screen in g,
    // positive when tilted to the right. The windowed program feeds it on devices that
    // have one.
    void setDeviceTilt(float sideways);

    // The car the controls drive now; null when there is none.
    VehicleController* drivenCar() const;
    // What the controls gave at the last fixed step.
    const VehicleInput& lastInput() const { return input_; }

    void fixedUpdate() override;
    void onDisable() override;

  private:
    bool held(const Handle<SceneObject>& control) const;
    float steering(float dt);

    VehicleInput input_;
    float buttonSteer_ = 0;
    float tilt_ = 0;
    Handle<VehicleController> driving_;
};

}  // namespace kerbside

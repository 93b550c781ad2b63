#pragma once
// VehicleWheel: one wheel of a car, on a child object of the car's VehicleController.
// The object marks the wheel's centre with its spring unloaded; the spring's top is
// fixed `suspensionRestLength` above it, and under the car's weight the body settles
// lower by its sag. Springs and dampers are in real units (per wheel), so a heavier
// car needs stiffer springs as a real one does. The controller reads these fields when
// it builds the car (its start).
//
// `model`, when set, is the object drawn as the wheel: it is posed each frame with the
// wheel's steer, spin and suspension travel. The wheel's own object never moves on the
// car, since it marks where the wheel is mounted.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;
class VehicleController;

class VehicleWheel : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleWheel";
    static void reflect(TypeBuilder<VehicleWheel>& t);

    float radius = 0.3f;                // metres
    float suspensionRestLength = 0.3f;  // metres of spring travel below its top
    float stiffness = 26000;            // newtons per metre
    float damping = 2400;               // newton seconds per metre, rebound; bump is 60% of it
    float friction = 1.0f;              // tyre grip on a dry road
    // Front wheels steer and take the front share of the brakes; the others the hand brake.
    bool isFront = false;
    bool isDriven = false;
    Handle<SceneObject> model;

    // Degrees, positive to the right; 0 for a wheel that does not steer.
    float steerAngle() const { return steerAngle_; }
    // Whether the wheel touched the road at the last fixed step.
    bool inContact() const;

  private:
    friend class VehicleController;
    float steerAngle_ = 0;
    Handle<VehicleController> vehicle_;
    int index_ = -1;
};

}  // namespace kerbside

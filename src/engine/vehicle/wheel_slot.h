#pragma once
// Internal: what a VehicleController keeps of each of its wheels, in the order of
// Bullet's wheels.

#include <LinearMath/btVector3.h>

#include "engine/core/handle.h"
#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

class VehicleWheel;

struct VehicleController::WheelSlot {
    Handle<VehicleWheel> wheel;
    btVector3 connection{0, 0, 0};  // the spring's top, in the body's frame
    bool front = false;
    bool driven = false;
};

}  // namespace kerbside

#pragma once
// vehicle/: the player's car and everything that drives it. VehicleController turns a
// Rigidbody with VehicleWheels into Bullet's raycast vehicle (engine with a torque
// curve, automatic or semi-automatic gearbox, brakes and hand brake, speed-sensitive
// steering, damage and repair), fed by any number of input sources at once: the
// on-screen controls (VehicleMobileControls with HoldControl pedals and buttons and a
// SteeringWheelControl, or tilt), the keyboard and gamepad, and VehicleAutopilot. It
// also holds the chase camera (VehicleCamera), the engine's note that follows the revs
// (VehicleEngineSound), the dashboard's lamp switches (VehicleDashboardButton) and the
// run-wide steering settings (VehicleSettings).

#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/hold_control.h"
#include "engine/vehicle/vehicle_autopilot.h"
#include "engine/vehicle/vehicle_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_dashboard_button.h"
#include "engine/vehicle/vehicle_engine_sound.h"
#include "engine/vehicle/vehicle_input.h"
#include "engine/vehicle/vehicle_mobile_controls.h"
#include "engine/vehicle/vehicle_registry.h"
#include "engine/vehicle/vehicle_settings.h"
#include "engine/vehicle/vehicle_tyre_sound.h"
#include "engine/vehicle/vehicle_wheel.h"

#pragma once
// VehicleSettings: how the player steers, for the whole run (runtime.service<
// VehicleSettings>()): a choice made in the menu is still in force in the next scene.
// The steering-wheel flag steers with the on-screen wheel, the tilt flag by tilting the
// device; with neither, the left and right buttons steer. The sensitivities scale tilt
// and the buttons' steering speed (vehicle_mobile_controls.h).
//
// The defaults are a new player's: steering wheel, slider at its middle.

namespace kerbside {

class Runtime;

class VehicleSettings {
  public:
    explicit VehicleSettings(Runtime& runtime) : runtime_(runtime) {}

    bool steeringWheel() const { return steeringWheel_; }
    void setSteeringWheel(bool on) { steeringWheel_ = on; }
    bool tilt() const { return tilt_; }
    void setTilt(bool on) { tilt_ = on; }

    float tiltSensitivity() const { return tiltSensitivity_; }
    float buttonSensitivity() const { return buttonSensitivity_; }
    // A value below 0 or not finite is refused with an error; the old one stays.
    bool setTiltSensitivity(float sensitivity);
    bool setButtonSensitivity(float sensitivity);

  private:
    bool accept(const char* what, float value);

    Runtime& runtime_;
    bool steeringWheel_ = true;
    bool tilt_ = false;
    float tiltSensitivity_ = 1;
    float buttonSensitivity_ = 2;
};

}  // namespace kerbside

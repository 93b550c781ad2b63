#pragma once
// VehicleDashboardButton: a dashboard switch for lamps of the car model (the left or
// right indicator, the hazard lights). While it is on, the lamps blink at `blinkRate`
// flashes a second (lit for the first half of each), starting lit at the press; off,
// they are hidden. The lamps are the objects named in `lampNames` anywhere on the car
// (`vehicle`, or when empty the newest car), found again when the car changes, so a
// button built with the scene works the car spawned later. Switching one on switches
// off the buttons in `cancels`, as the left and right indicators cancel each other.
// With a `tick` clip and an AudioSource on the button's object, the relay is heard: a
// tick each time the lamps light and a softer one each time they go out.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;
class VehicleController;

class VehicleDashboardButton : public Component {
  public:
    static constexpr const char* kTypeName = "VehicleDashboardButton";
    static void reflect(TypeBuilder<VehicleDashboardButton>& t);

    std::vector<std::string> lampNames;
    std::vector<Handle<VehicleDashboardButton>> cancels;
    Handle<VehicleController> vehicle;
    float blinkRate = 1.5f;
    std::shared_ptr<AudioClip> tick;

    void Toggle() { setOn(!on_); }
    void setOn(bool on);
    bool isOn() const { return on_; }

    void update() override;

  private:
    void showLamps(bool lit);
    void findLamps(VehicleController& car);
    void playTick(bool lit);

    bool on_ = false;
    bool lit_ = false;
    float phase_ = 0;  // of the current flash, 0..1
    bool rateReported_ = false;
    std::vector<Handle<SceneObject>> lamps_;
    Handle<VehicleController> lampsOf_;
};

}  // namespace kerbside

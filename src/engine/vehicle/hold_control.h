#pragma once
// HoldControl: an on-screen control that acts while it is held (a pedal, a steering
// button), on the object of its image. The UI's event system, a test or a scenario
// calls press() when a pointer goes down on the control and releasePress() when that
// pointer lets go or slides off it; a control that is hidden or switched off lets go.
// Operations "Press" and "Release" do the same from scripts and bindings. setShown
// fades the control's graphics (0 gone .. 1 as the scene drew them) while it still
// takes touches, for the controls stepping aside while a keyboard or gamepad drives.
//
// SteeringWheelControl: the on-screen steering wheel, turned by dragging around its
// centre. The pointer's angle about the centre of the wheel's screen rect turns the
// wheel by as much as the pointer went round (clockwise is to the right), so a drag
// may go round more than once, up to `maxAngle` each way; let go, it springs back to
// the centre. Its object's rotation shows the wheel's angle.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class HoldControl : public Component {
  public:
    static constexpr const char* kTypeName = "HoldControl";
    static void reflect(TypeBuilder<HoldControl>& t);

    // Refused (nothing happens) while the control is hidden or switched off.
    void press();
    void releasePress();
    bool isHeld() const { return held_ && isActiveAndEnabled(); }
    void setShown(float amount);

    void onDisable() override { releasePress(); }

  private:
    bool held_ = false;
    float shown_ = 1;
    std::vector<float> sceneAlpha_;  // each graphic's own alpha, kept while faded
};

class SteeringWheelControl : public HoldControl {
  public:
    static constexpr const char* kTypeName = "SteeringWheelControl";
    static void reflect(TypeBuilder<SteeringWheelControl>& t);

    float maxAngle = 180;     // degrees the wheel turns each way, for a full lock
    float returnSpeed = 450;  // degrees per second back to the centre once let go; 0 stays put

    // The pointer went down at `screenPoint` (pixels, origin bottom-left) and moved to
    // another point while held.
    void pressAt(Vec2 screenPoint);
    void dragTo(Vec2 screenPoint);
    // Sets the angle directly (keyboard, scripts), within the lock.
    void TurnTo(float degrees);

    // Degrees, positive clockwise (to the right).
    float angle() const { return angle_; }
    // -1 full left .. 1 full right.
    float steer() const;

    void update() override;

  private:
    float limit() const;
    std::optional<float> pointerAngle(Vec2 screenPoint);

    float angle_ = 0;
    float shownAngle_ = 0;
    std::optional<float> grip_;  // the pointer's last angle about the centre, degrees
    bool reported_ = false;
};

}  // namespace kerbside

/*
 * Keeps the held state and the fading of on-screen controls, and turns pointer positions into a
 * steering angle. pressAt() notes the pointer's angle, each dragTo() turns the wheel by the change
 * since the last one, and update() springs a released wheel back. Dragging and TurnTo() only set
 * angle_; the object's rotation follows in the next update().
 */
#include "engine/vehicle/hold_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

namespace {

// Closer than this to the wheel's centre (pixels) the pointer's angle means nothing.
constexpr float kDeadRadius = 6;

}  // namespace

void HoldControl::reflect(TypeBuilder<HoldControl>& t) {
    t.op("Press", &HoldControl::press);
    t.op("Release", &HoldControl::releasePress);
}

void HoldControl::press() {
    if (isActiveAndEnabled()) held_ = true;
}

void HoldControl::releasePress() {
    held_ = false;
}

void HoldControl::setShown(float amount) {
    // An amount that is not finite counts as fully shown, so a bad value cannot make the control
    // vanish.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 1.0f;
    if (amount == shown_) return;
    const std::vector<Graphic*> graphics = gameObject().getComponents<Graphic>();
    if (sceneAlpha_.size() != graphics.size()) {
        sceneAlpha_.clear();
        // Divides out the present fade to recover the scene's alpha: 0.4 seen at shown 0.5 was
        // 0.8. At shown 0 nothing can be recovered, so 1 is taken.
        for (const Graphic* g : graphics) sceneAlpha_.push_back(shown_ > 0 ? g->color.a / shown_ : 1.0f);
    }
    for (std::size_t i = 0; i < graphics.size(); ++i) graphics[i]->color.a = sceneAlpha_[i] * amount;
    shown_ = amount;
}

void SteeringWheelControl::reflect(TypeBuilder<SteeringWheelControl>& t) {
    t.field("maxAngle", &SteeringWheelControl::maxAngle);
    t.field("returnSpeed", &SteeringWheelControl::returnSpeed);
    t.op("Press", &SteeringWheelControl::press);
    t.op("Release", &SteeringWheelControl::releasePress);
    t.op("TurnTo", &SteeringWheelControl::TurnTo);
}

float SteeringWheelControl::limit() const {
    constexpr float kFallback = 180;
    // Always above 0, which the division in steer() and the clamps to -limit() .. limit() depend
    // on.
    return std::isfinite(maxAngle) && maxAngle > 0 ? maxAngle : kFallback;
}

float SteeringWheelControl::steer() const {
    return std::clamp(angle_ / limit(), -1.0f, 1.0f);
}

void SteeringWheelControl::TurnTo(float degrees) {
    if (!std::isfinite(degrees)) {
        runtime().log().error("SteeringWheelControl on " + gameObject().path() + ": TurnTo needs a number");
        return;
    }
    // This does not hold the control: unless it is held, update() goes on springing the wheel
    // back, so a caller that wants to keep an angle must set it again.
    angle_ = std::clamp(degrees, -limit(), limit());
}

std::optional<float> SteeringWheelControl::pointerAngle(Vec2 screenPoint) {
    const RectTransform* rect = gameObject().getComponent<RectTransform>();
    const std::optional<Rect> onScreen = rect ? rect->screenRect() : std::nullopt;
    if (!onScreen) {
        if (!reported_)
            runtime().log().error("SteeringWheelControl on " + gameObject().path() +
                                  ": it is not laid out on a canvas, so it cannot be dragged");
        reported_ = true;
        return std::nullopt;
    }
    const Vec2 centre = onScreen->min() + onScreen->size() * 0.5f;
    const Vec2 d = screenPoint - centre;
    if (!math::finite(Vec3(d, 0)) || glm::length(d) < kDeadRadius) return std::nullopt;
    return glm::degrees(std::atan2(d.y, d.x));
}

void SteeringWheelControl::pressAt(Vec2 screenPoint) {
    press();
    // The grip stays empty after a refused press or one too near the centre; the first usable drag
    // then only sets it, without turning the wheel.
    grip_ = isHeld() ? pointerAngle(screenPoint) : std::nullopt;
}

void SteeringWheelControl::dragTo(Vec2 screenPoint) {
    if (!isHeld()) return;
    const std::optional<float> now = pointerAngle(screenPoint);
    // The old grip is kept, so a drag across the centre carries on from the last usable angle.
    if (!now) return;
    // Counter-clockwise on screen is a rising angle, and turns the wheel left.
    if (grip_) angle_ = std::clamp(angle_ - math::wrapSigned(*now - *grip_), -limit(), limit());
    // Moves on even when the wheel is stopped at its lock, so dragging back turns it at once.
    grip_ = now;
}

void SteeringWheelControl::update() {
    if (!isHeld()) {
        grip_.reset();
        const float speed = std::isfinite(returnSpeed) && returnSpeed > 0 ? returnSpeed : 0;
        const float step = speed * static_cast<float>(runtime().time().unscaledDeltaTime());
        // Each side stops at 0, so a long frame cannot swing the wheel past the centre.
        angle_ = angle_ > 0 ? std::max(0.0f, angle_ - step) : std::min(0.0f, angle_ + step);
    }
    if (angle_ != shownAngle_) {
        // Negated because angle_ grows clockwise, while a positive turn about z is
        // counter-clockwise.
        transform().setLocalEulerAngles({0, 0, -angle_});
        shownAngle_ = angle_;
    }
}

}  // namespace kerbside

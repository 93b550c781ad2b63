/*
 * Keeps a camera's view settings valid: each setter checks its value against the rule and stores
 * it only if it passes.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView_);
    t.field("nearClipPlane", &Camera::nearClipPlane_);
    t.field("farClipPlane", &Camera::farClipPlane_);
}

// Returns false so that a setter can log and fail in one statement.
bool Camera::refuse(const char* what, float value, const char* rule) {
    runtime().log().error("Camera on " + gameObject().path() + ": " + what + " " + std::to_string(value) +
                          " refused: " + rule);
    return false;
}

bool Camera::setFieldOfView(float degrees) {
    // The negated test also refuses NaN, for which every comparison is false.
    if (!(degrees > 0 && degrees < 180))
        return refuse("field of view", degrees, "it must be above 0 and below 180");
    fieldOfView_ = degrees;
    return true;
}

bool Camera::setNearClipPlane(float distance) {
    // Checked against the current far plane: with the defaults, a near plane of 2000 needs the far
    // plane raised first.
    if (!(distance > 0) || !(distance < farClipPlane_))
        return refuse("near clip plane", distance, "it must be above 0 and nearer than the far clip plane");
    nearClipPlane_ = distance;
    return true;
}

bool Camera::setFarClipPlane(float distance) {
    if (!(distance > nearClipPlane_) || !std::isfinite(distance))
        return refuse("far clip plane", distance, "it must be finite and beyond the near clip plane");
    farClipPlane_ = distance;
    return true;
}

}  // namespace kerbside

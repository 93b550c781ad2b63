/*
 * Places the camera's object once a frame from the followed car's pose. The two outside views keep
 * a yaw of their own that chases the car's heading, while the bonnet view copies the car's pose
 * outright. The car and view of the last frame are remembered, and a change in either drops the
 * smoothing for one frame. Without a target the object stays where it is.
 */
#include "engine/vehicle/vehicle_camera.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

void VehicleCamera::reflect(TypeBuilder<VehicleCamera>& t) {
    t.field("target", &VehicleCamera::target);
    t.field("view", &VehicleCamera::view);
    t.field("chaseOffset", &VehicleCamera::chaseOffset);
    t.field("closeOffset", &VehicleCamera::closeOffset);
    t.field("bonnetOffset", &VehicleCamera::bonnetOffset);
    t.field("lookHeight", &VehicleCamera::lookHeight);
    t.field("followSharpness", &VehicleCamera::followSharpness);
    t.op("NextView", &VehicleCamera::NextView);
}

Camera* VehicleCamera::camera() const {
    return gameObject().getComponentInChildren<Camera>(true);
}

AudioSource* VehicleCamera::audioSource() const {
    return gameObject().getComponent<AudioSource>();
}

void VehicleCamera::start() {
    const std::string where = "VehicleCamera on " + gameObject().path();
    if (!camera()) runtime().log().warning(where + ": no Camera on a child object; nothing draws its view");
    if (!audioSource())
        runtime().log().warning(where + ": no AudioSource on its object; the horn has nowhere to play");
}

void VehicleCamera::NextView() {
    // Steps from the view actually shown, so an out-of-range `view` counts as 0 and moves on to 1.
    view = (currentView() + 1) % kViewCount;
}

int VehicleCamera::currentView() {
    if (view >= 0 && view < kViewCount) return view;
    if (!viewReported_)
        runtime().log().error("VehicleCamera on " + gameObject().path() + ": view " + std::to_string(view) +
                              " refused: it must be 0, 1 or 2; showing the chase view");
    // Never cleared, so a bad view is logged once per camera rather than every frame.
    viewReported_ = true;
    return 0;
}

void VehicleCamera::lateUpdate() {
    const VehicleController* car = target.get();
    if (!car) {
        // Forgetting the car makes the next one snap into view, even if it is the same car again.
        following_ = {};
        return;
    }
    const int v = currentView();
    // `shownView_` starts at -1, so the first frame snaps too. Leaving the bonnet view also snaps,
    // which matters because `yaw_` is not kept up to date there.
    const bool snap = !(following_ == target) || v != shownView_;
    following_ = target;
    shownView_ = v;
    const Transform& body = car->transform();
    if (v == 2) {
        transform().setPositionAndRotation(body.position() + body.rotation() * bonnetOffset, body.rotation());
        return;
    }
    const Vec3 ahead = body.forward();
    // With the nose almost straight up or down the heading has no meaning, so the last yaw is
    // kept.
    const float carYaw =
        glm::length(Vec2(ahead.x, ahead.z)) > 1e-3f ? glm::degrees(std::atan2(ahead.x, ahead.z)) : yaw_;
    const float dt = static_cast<float>(runtime().time().deltaTime());
    // The exponential makes the swing independent of the frame rate: two frames of 0.01 s close as
    // much of the gap as one of 0.02 s, about 0.095 of it at a sharpness of 5.
    const float follow = std::isfinite(followSharpness) && followSharpness > 0
                             ? 1 - std::exp(-followSharpness * dt)
                             : 1.0f;  // no valid sharpness: rigid behind the car
    // Wrapping the difference takes the short way round: from 170 to -170 degrees is a turn of
    // +20, not -340. The outer wrap keeps the yaw from growing as the car circles.
    yaw_ = snap ? carYaw : math::wrapSigned(yaw_ + math::wrapSigned(carYaw - yaw_) * follow);
    const Vec3 position =
        body.position() + math::angleAxis(yaw_, math::kUp) * (v == 0 ? chaseOffset : closeOffset);
    const Vec3 look = body.position() + Vec3(0, lookHeight, 0);
    transform().setPositionAndRotation(
        position, math::lookRotation(look - position, math::kUp, transform().rotation()));
}

}  // namespace kerbside

/*
 * Plans a steer and a speed toward a point, afresh at each fixed step from where the car is now.
 * The result goes to the VehicleController as the Autopilot source's input, which stays in force
 * there until it is replaced. That is why a step with unusable settings, and disabling the
 * component, both write an empty input: the last gas or steer would otherwise go on acting.
 */
#include "engine/vehicle/vehicle_autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

namespace {

// The steer is full at this many degrees off the target.
constexpr float kFullSteerAngle = 25;
// The speed it plans to stop from: a gentle stop, m/s per second.
constexpr float kPlannedDeceleration = 2;
// It never plans slower than this while still on its way, km/h.
constexpr float kCrawl = 8;

}  // namespace

void VehicleAutopilot::reflect(TypeBuilder<VehicleAutopilot>& t) {
    t.field("target", &VehicleAutopilot::target);
    t.field("targetSpeed", &VehicleAutopilot::targetSpeed);
    t.field("arriveDistance", &VehicleAutopilot::arriveDistance);
}

void VehicleAutopilot::setTarget(const Vec3& point, float speedKmh) {
    target = point;
    targetSpeed = speedKmh;
}

void VehicleAutopilot::fixedUpdate() {
    VehicleController* car = gameObject().getComponent<VehicleController>();
    const bool usable = math::finite(target) && std::isfinite(targetSpeed) && targetSpeed >= 0 &&
                        std::isfinite(arriveDistance) && arriveDistance >= 0;
    if (!car || !usable) {
        if (!reported_)
            runtime().log().error("VehicleAutopilot on " + gameObject().path() +
                                  (car ? ": target, targetSpeed or arriveDistance is not a usable number"
                                       : ": needs a VehicleController on the same object") +
                                  "; it does not drive");
        // One message per spell of trouble: the next usable step clears the flag, so a later
        // failure is logged again.
        reported_ = true;
        if (car) car->setInput(InputSource::Autopilot, {});
        return;
    }
    reported_ = false;
    const Transform& body = car->transform();
    Vec3 to = target - body.position();
    // Height is left out, so a target above or below the road can still be reached.
    to.y = 0;
    const float distance = glm::length(to);
    const float speed = car->speed();
    VehicleInput in;
    arrived_ = distance <= arriveDistance;
    if (arrived_) {
        // Braking only while it rolls: a fresh brake from rest would select reverse.
        in.brake = speed > 1 ? 1.0f : 0.0f;
        car->setInput(InputSource::Autopilot, in);
        return;
    }
    const Vec3 local = glm::inverse(body.rotation()) * to;
    // 0 is dead ahead and positive is to the right, as for the steer: 10 degrees right gives 10 /
    // 25 = 0.4.
    const float off = glm::degrees(std::atan2(local.x, local.z));
    in.steer = std::clamp(off / kFullSteerAngle, -1.0f, 1.0f);
    // The speed that a steady kPlannedDeceleration brings to rest at the arrival circle, sqrt(2 *
    // a * d), in km/h. With 25 m left it is sqrt(2 * 2 * 25) = 10 m/s, or 36 km/h.
    const float stopping = 3.6f * std::sqrt(2 * kPlannedDeceleration * (distance - arriveDistance));
    // Being 45 degrees off leaves 0.675 of the target speed; 90 degrees or more leaves 0.35.
    const float turning = std::lerp(1.0f, 0.35f, std::clamp(std::abs(off) / 90, 0.0f, 1.0f));
    // `stopping` shrinks to 0 near the circle, so the crawl keeps the car moving until it is
    // inside. The outer min holds a targetSpeed below the crawl to its own value.
    const float wanted = std::min(targetSpeed, std::max(std::min(stopping, targetSpeed * turning), kCrawl));
    in.throttle = std::clamp((wanted - speed) / 8, 0.0f, 1.0f);
    // Up to 3 km/h too fast the car just coasts, which keeps gas and brake from alternating around
    // `wanted`; 5 km/h too fast brakes at 0.5.
    in.brake = speed > wanted + 3 ? std::clamp((speed - wanted) / 10, 0.0f, 1.0f) : 0.0f;
    car->setInput(InputSource::Autopilot, in);
}

void VehicleAutopilot::onDisable() {
    arrived_ = false;
    if (VehicleController* car = gameObject().getComponent<VehicleController>())
        car->setInput(InputSource::Autopilot, {});
}

}  // namespace kerbside

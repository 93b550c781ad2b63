#include "world/walker_stride.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace kerbside {
namespace {

// Below this ground speed (units a second) a walker counts as standing.
constexpr float kStandingSpeed = 0.05f;
// How quickly standing legs settle under the walker: the share left after a second.
constexpr float kSettleLeft = 0.0005f;
// A jump further than this in one frame is a placement, not a step.
constexpr float kLongestStep = 2.0f;

void pose(SceneObject* leg, float degrees) {
    if (leg) leg->transform().setLocalEulerAngles({-degrees, 0, 0});
}

}  // namespace

void WalkerStride::reflect(TypeBuilder<WalkerStride>& t) {
    t.field("stride", &WalkerStride::stride);
    t.field("swing", &WalkerStride::swing);
}

float legSwingDegrees(float phase, float swing) {
    return swing * std::sin(2 * std::numbers::pi_v<float> * phase);
}

void WalkerStride::start() {
    Transform* left = transform().find("LegLeft");
    Transform* right = transform().find("LegRight");
    if (!left || !right) {
        runtime().log().error(gameObject().path() + ": WalkerStride needs the children LegLeft and LegRight");
        return;
    }
    left_ = left->gameObject().handle();
    right_ = right->gameObject().handle();
    last_ = transform().position();
    ready_ = true;
}

void WalkerStride::lateUpdate() {
    if (!ready_) return;
    const float dt = static_cast<float>(runtime().time().deltaTime());
    const Vec3 now = transform().position();
    // Only the ground distance counts: a walker does not climb with its legs here.
    const float walked = glm::length(Vec2(now.x - last_.x, now.z - last_.z));
    last_ = now;
    if (dt <= 0) return;
    const bool moving = walked / dt > kStandingSpeed && walked < kLongestStep && std::isfinite(walked);
    if (moving && stride > 0) {
        phase_ = std::fmod(phase_ + walked / stride, 1.0f);
        angle_ = legSwingDegrees(phase_, swing);
    } else {
        angle_ *= std::pow(kSettleLeft, dt);
        if (std::abs(angle_) < 0.01f) {
            angle_ = 0;
            phase_ = 0;
        }
    }
    pose(left_.get(), angle_);
    pose(right_.get(), -angle_);
}

}  // namespace kerbside

/*
 * Each update takes the car's sideways speed, turns it into an amount from 0 to 1 and sets the
 * loop's volume and pitch from it. A timer that restarts with every slide delays the stop, so a
 * brief regain of grip does not chop the sound.
 */
#include "engine/vehicle/vehicle_tyre_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

void VehicleTyreSound::reflect(TypeBuilder<VehicleTyreSound>& t) {
    t.field("slipFrom", &VehicleTyreSound::slipFrom);
    t.field("slipFull", &VehicleTyreSound::slipFull);
    t.field("holdSeconds", &VehicleTyreSound::holdSeconds);
}

float VehicleTyreSound::squealFor(float sidewaysSpeed) const {
    const float from = std::isfinite(slipFrom) ? std::max(slipFrom, 0.0f) : 2.5f;
    // Keeping full at least 0.1 above from prevents a division by zero below. With the defaults
    // 2.5 and 7, a speed of 4.75 gives 2.25 / 4.5 = 0.5.
    const float full = std::isfinite(slipFull) ? std::max(slipFull, from + 0.1f) : from + 4.5f;
    const float s = std::isfinite(sidewaysSpeed) ? std::abs(sidewaysSpeed) : 0.0f;
    return std::clamp((s - from) / (full - from), 0.0f, 1.0f);
}

void VehicleTyreSound::update() {
    AudioSource* squeal = gameObject().getComponent<AudioSource>();
    const VehicleController* car = gameObject().getComponentInParent<VehicleController>();
    const Rigidbody* body = car ? car->gameObject().getComponent<Rigidbody>() : nullptr;
    if (!squeal || !car || !body || !squeal->clip) return;
    bool grounded = false;
    for (int i = 0; i < 4; ++i) grounded = grounded || car->wheelInContact(i);
    const Vec3 right = car->gameObject().transform().right();
    const float amount = grounded ? squealFor(glm::dot(body->velocity(), right)) : 0.0f;
    if (amount > 0) {
        quietFor_ = 0;
        // An amount of 0.5 gives volume 0.675 and pitch 1.0.
        squeal->setVolume(0.35f + 0.65f * amount);
        squeal->setPitch(0.92f + 0.16f * amount);
        if (!squeal->isPlaying()) {
            squeal->loop = true;
            squeal->play();
        }
        return;
    }
    // Until the hold time is up, the loop plays on at its last volume and pitch.
    quietFor_ += static_cast<float>(runtime().time().deltaTime());
    if (squeal->isPlaying() && quietFor_ >= holdSeconds) squeal->stop();
}

}  // namespace kerbside

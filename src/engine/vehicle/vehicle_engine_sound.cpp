/*
 * Sets the pitch, volume and low-pass of an engine loop from the car's state each frame. update()
 * reads the car, noteFor() does the arithmetic without touching the AudioSource, and update() then
 * applies the result. Without a source, a clip or a car, update() does nothing.
 */
#include "engine/vehicle/vehicle_engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/vehicle/vehicle_controller.h"

namespace kerbside {

void VehicleEngineSound::reflect(TypeBuilder<VehicleEngineSound>& t) {
    t.field("clipRpm", &VehicleEngineSound::clipRpm);
    t.field("idleVolume", &VehicleEngineSound::idleVolume);
    t.field("fullThrottleVolume", &VehicleEngineSound::fullThrottleVolume);
    t.field("idleLowPassHz", &VehicleEngineSound::idleLowPassHz);
    t.field("redlineLowPassHz", &VehicleEngineSound::redlineLowPassHz);
}

namespace {
float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

// Replaces non-finite values with defaults and floors both divisors at 1, so neither division can
// be by zero. With the default fields, 3000 rpm, half throttle and a 6000 redline give pitch 2,
// volume 0.675 and about 3286 Hz.
VehicleEngineSound::Note VehicleEngineSound::noteFor(float rpm, float throttle, float redlineRpm) const {
    const float base = std::max(finiteOr(clipRpm, 1500), 1.0f);
    const float revs = std::max(finiteOr(rpm, 0), 0.0f);
    const float open = std::clamp(finiteOr(throttle, 0), 0.0f, 1.0f);
    const float redline = std::max(finiteOr(redlineRpm, 6000), 1.0f);
    const float share = std::clamp(revs / redline, 0.0f, 1.0f);
    Note n;
    n.pitch = std::clamp(revs / base, 1.0f / 16, 16.0f);
    n.volume = std::clamp(finiteOr(idleVolume, 0.45f) +
                              (finiteOr(fullThrottleVolume, 0.9f) - finiteOr(idleVolume, 0.45f)) * open,
                          0.0f, 1.0f);
    const float lo = std::max(finiteOr(idleLowPassHz, 1200), 20.0f),
                hi = std::max(finiteOr(redlineLowPassHz, 9000), lo);
    // Interpolates by ratio, so equal steps in revs multiply the cutoff equally; hi is at least
    // lo, so it never falls as revs rise.
    n.lowPassHz = lo * std::pow(hi / lo, share);
    return n;
}

AudioSource* VehicleEngineSound::source() {
    return gameObject().getComponent<AudioSource>();
}

void VehicleEngineSound::update() {
    AudioSource* note = source();
    const VehicleController* car = gameObject().getComponent<VehicleController>();
    if (!note || !car || !note->clip) return;
    if (!car->engineRunning()) {
        if (note->isPlaying()) note->stop();
        return;
    }
    // The note is set before play(), so a starting loop does not begin with stale settings.
    const Note n = noteFor(car->rpm(), car->combinedInput().throttle, car->redlineRpm);
    note->setPitch(n.pitch);
    note->setVolume(n.volume);
    note->lowPassHz = n.lowPassHz;
    if (!note->isPlaying()) {
        note->loop = true;
        note->play();
    }
}

// update() no longer runs once disabled, so the loop has to be stopped here.
void VehicleEngineSound::onDisable() {
    if (AudioSource* note = source(); note && note->isActiveAndEnabled()) note->stop();
}

}  // namespace kerbside

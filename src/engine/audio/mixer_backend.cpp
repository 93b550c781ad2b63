#include "engine/audio/mixer_backend.h"

#include <algorithm>

namespace kerbside {

Mixer::SourceId MixerBackend::idOf(const Handle<Component>& source) {
    return (static_cast<Mixer::SourceId>(source.id().index) << 32) | source.id().generation;
}

namespace {
SourceControl controlOf(const Sound& sound) {
    SourceControl c = sound.control;
    c.muted = sound.muted;
    return c;
}
// The sound's volume already holds the source's: the voice's own gain is what is left.
float gainOf(const Sound& sound) {
    return sound.control.volume > 0 ? std::min(1.0f, sound.volume / sound.control.volume) : 0.0f;
}
}  // namespace

void MixerBackend::play(const Sound& sound) {
    if (!sound.clip) return;
    // Synthesised here, on the main thread, never on the device's.
    mixer_->play(idOf(sound.source), sound.clip->samples(), sound.loop, 1.0f, controlOf(sound));
}

void MixerBackend::oneShot(const Sound& sound) {
    if (!sound.clip) return;
    mixer_->playOneShot(idOf(sound.source), sound.clip->samples(), gainOf(sound), controlOf(sound));
}

void MixerBackend::stop(const Handle<Component>& source) {
    mixer_->stop(idOf(source));
}

void MixerBackend::control(const Handle<Component>& source, const SourceControl& control) {
    mixer_->control(idOf(source), control);
}

}  // namespace kerbside

/*
 * Routes the sounds that sources start to a recorder and, when one is set, an audible device,
 * under two independent switches: the pause and the advert mute. A start is stamped with game time
 * and its source is tracked; the switches then decide whether it is forwarded, recorded as muted,
 * queued in waiting_ or dropped. Queued loops start once both switches are off. An end-of-frame
 * hook sends the device the current controls and listener, then advances it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

// The hook captures this, so the object must outlive the runtime's calls to it.
AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    runtime_.addEndOfFrameHook([this] { endOfFrame(); });
}

void AudioSystem::track(const Handle<Component>& source) {
    for (const auto& s : sources_)
        if (s.id() == source.id()) return;
    sources_.push_back(source);
}

// Removing first moves a listener that is switched on again to the back, the place endOfFrame()
// reads.
void AudioSystem::addListener(const Handle<Component>& listener) {
    removeListener(listener);
    listeners_.push_back(listener);
}

void AudioSystem::removeListener(const Handle<Component>& listener) {
    std::erase_if(listeners_, [&](const Handle<Component>& l) { return l.id() == listener.id() || !l; });
}

void AudioSystem::endOfFrame() {
    if (!device_) return;
    std::erase_if(sources_, [](const Handle<Component>& s) { return !s; });
    for (const auto& handle : sources_)
        if (auto* source = dynamic_cast<AudioSource*>(handle.get()))
            device_->control(handle, source->control());
    std::erase_if(listeners_, [](const Handle<Component>& l) { return !l; });
    if (!listeners_.empty()) {
        const Transform& t = listeners_.back()->gameObject().transform();
        device_->listen({t.position(), t.right()});
    }
    device_->advance(runtime_.time().unscaledDeltaTime());
}

template <class F>
void AudioSystem::toBackends(F&& call) {
    call(static_cast<AudioBackend&>(recorder_));
    if (device_) call(*device_);
}

void AudioSystem::setPaused(bool paused) {
    if (paused == paused_) return;
    const double now = runtime_.time().unscaledTime();
    paused_ = paused;
    if (paused)
        pausedAt_ = now;
    else
        pausedTotal_ += now - pausedAt_;
    // The hold is lifted before the waiting loops start, so they reach a backend that is already
    // released.
    holdDevice();
    startWaiting();
}

void AudioSystem::setAdvertMuted(bool muted) {
    if (muted == advertMuted_) return;
    advertMuted_ = muted;
    holdDevice();
    startWaiting();
}

// Sends the two switches combined: lifting one while the other is on sends pause(true) again.
void AudioSystem::holdDevice() {
    const bool hold = paused_ || advertMuted_;
    toBackends([hold](AudioBackend& b) { b.pause(hold); });
}

void AudioSystem::startWaiting() {
    if (paused_ || advertMuted_) return;
    std::vector<Sound> waiting = std::move(waiting_);
    waiting_.clear();
    for (Sound& sound : waiting) {
        // A source destroyed while its loop waited is skipped; the others are stamped again with
        // the time they are first heard.
        if (!sound.source) continue;
        sound.time = runtime_.time().time();
        toBackends([&](AudioBackend& b) { b.play(sound); });
    }
}

void AudioSystem::setDevice(std::unique_ptr<AudioBackend> device) {
    device_ = std::move(device);
    // holdDevice() ran before this device was attached, so a hold already in force is passed on
    // here.
    if (device_ && (paused_ || advertMuted_)) device_->pause(true);
}

void AudioSystem::clearPlayed() {
    recorder_.clearPlayed();
    suppressed_.clear();
}

// With a pause from 10 to 14, this reads 12 - 0 - (12 - 10) = 10 at 12, and 15 - 4 = 11 at 15.
double AudioSystem::clock() const {
    const double now = runtime_.time().unscaledTime();
    return now - pausedTotal_ - (paused_ ? now - pausedAt_ : 0.0);
}

bool AudioSystem::play(Sound sound) {
    sound.time = runtime_.time().time();
    track(sound.source);
    // A source plays one clip at a time; backends replace it themselves.
    std::erase_if(waiting_, [&](const Sound& s) { return s.source == sound.source; });
    // Loops queue under either switch, while a clip that does not loop enters this branch only
    // when paused.
    if (paused_ || (advertMuted_ && sound.loop)) {
        if (!sound.loop) return suppress(std::move(sound));
        waiting_.push_back(std::move(sound));
        return true;
    }
    // Under the advert's mute it plays silently: the device never hears it.
    if (advertMuted_) {
        sound.muted = true;
        recorder_.play(sound);
        return true;
    }
    toBackends([&](AudioBackend& b) { b.play(sound); });
    return true;
}

bool AudioSystem::oneShot(Sound sound) {
    sound.time = runtime_.time().time();
    track(sound.source);
    if (paused_) return suppress(std::move(sound));
    if (advertMuted_) {
        sound.muted = true;
        recorder_.oneShot(sound);
        return true;
    }
    toBackends([&](AudioBackend& b) { b.oneShot(sound); });
    return true;
}

bool AudioSystem::suppress(Sound sound) {
    if (suppressed_.size() == RecordingAudioBackend::kLimit) suppressed_.pop_front();
    suppressed_.push_back(std::move(sound));
    return false;
}

void AudioSystem::stop(const Handle<Component>& source) {
    // The backends have not been told of a waiting loop, so without this it would start when the
    // switches lift.
    std::erase_if(waiting_, [&](const Sound& s) { return s.source == source; });
    toBackends([&](AudioBackend& b) { b.stop(source); });
}

}  // namespace kerbside

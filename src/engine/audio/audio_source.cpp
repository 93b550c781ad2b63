/*
 * Turns a source's fields into Sound and SourceControl values and hands them to the AudioSystem.
 * Playing and one-shots both pass canPlay() first, then copy the source's current state into the
 * Sound. Whether a clip is still playing is worked out from the audio clock when asked, so nothing
 * has to report its end. Disabling the source stops it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace kerbside {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume, &AudioSource::setVolume).range(0, 1);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    // Tied to the raw field and not to setPitch(), so pitch() limits the value again on every
    // read.
    t.field("pitch", &AudioSource::pitch_);
    t.field("spatial", &AudioSource::spatial);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.field("lowPassHz", &AudioSource::lowPassHz);
    t.op("Play", &AudioSource::play);
    t.op("Stop", &AudioSource::stop);
}

void AudioSource::setVolume(float volume) {
    // std::clamp would pass NaN through, because its comparisons are all false; the old volume is
    // kept instead.
    if (std::isnan(volume)) {
        runtime().log().error("AudioSource on " + gameObject().path() + ": volume refused: not a number");
        return;
    }
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::pitch() const {
    // A stored 0 reads as 1/16, 100 as 16 and NaN as 1.
    return std::isnan(pitch_) ? 1.0f : std::clamp(pitch_, 1.0f / 16, 16.0f);
}

void AudioSource::setPitch(float pitch) {
    if (std::isnan(pitch)) {
        runtime().log().error("AudioSource on " + gameObject().path() + ": pitch refused: not a number");
        return;
    }
    pitch_ = std::clamp(pitch, 1.0f / 16, 16.0f);
}

SourceControl AudioSource::control() const {
    SourceControl c;
    c.volume = volume();
    c.pitch = pitch();
    c.lowPassHz = std::isfinite(lowPassHz) ? std::clamp(lowPassHz, 0.0f, 20000.0f) : 0.0f;
    c.muted = mute;
    c.spatial = spatial;
    c.position = gameObject().transform().position();
    c.minDistance = std::isfinite(minDistance) ? std::max(minDistance, 0.01f) : 2.0f;
    // A finite maximum below the minimum is raised to it: a minimum of 50 with a maximum of 10
    // gives 50 for both.
    c.maxDistance = std::isfinite(maxDistance) ? std::max(maxDistance, c.minDistance) : 120.0f;
    return c;
}

bool AudioSource::canPlay(const AudioClip* what, const char* call) {
    // Activity is tested before the clip, so a switched-off source with no clip logs the first
    // reason only.
    const char* why = !isActiveAndEnabled() ? "the source is inactive or switched off"
                      : !what               ? "there is no clip"
                                            : nullptr;
    if (!why) return true;
    runtime().log().warning("AudioSource on " + gameObject().path() + ": " + call + " ignored: " + why);
    return false;
}

void AudioSource::play() {
    if (!canPlay(clip.get(), "Play")) return;
    AudioSystem& audio = runtime().service<AudioSystem>();
    Sound sound;
    sound.clip = clip;
    sound.source = handle();
    sound.sourcePath = gameObject().path();
    sound.loop = loop;
    sound.muted = mute;
    sound.volume = volume();
    sound.control = control();
    playing_ = audio.play(std::move(sound));
    // Stamped from the audio system's clock, the same one isPlaying() subtracts from.
    startedAt_ = audio.clock();
}

void AudioSource::stop() {
    playing_ = false;
    runtime().service<AudioSystem>().stop(handle());
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // A one-second clip started at clock 5 counts as playing until the clock reaches 6; `playing_`
    // itself stays set after that.
    return runtime().service<AudioSystem>().clock() - startedAt_ < clip->length();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!canPlay(oneShotClip.get(), "PlayOneShot")) return;
    if (std::isnan(volumeScale)) {
        runtime().log().error("AudioSource on " + gameObject().path() +
                              ": PlayOneShot volume scale refused: not a number");
        return;
    }
    Sound sound;
    sound.clip = oneShotClip;
    sound.source = handle();
    sound.sourcePath = gameObject().path();
    sound.oneShot = true;
    sound.muted = mute;
    // The scale can only lower the source's volume: 0.5 scaled by 0.5 gives 0.25, while a scale of
    // 3 counts as 1. `playing_` and `startedAt_` are left alone, so a one-shot does not affect
    // isPlaying().
    sound.volume = volume() * std::clamp(volumeScale, 0.0f, 1.0f);
    sound.control = control();
    runtime().service<AudioSystem>().oneShot(std::move(sound));
}

void AudioSource::onEnable() {
    // Runs on every enable, so switching the source off and on starts the clip again. Testing the
    // clip here avoids canPlay()'s warning for a source without one.
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

}  // namespace kerbside

/*
 * Holds a clip's length and synthesiser, and makes the samples on demand under a lock.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace kerbside {

bool AudioClip::setLength(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return false;
    length_ = seconds;
    return true;
}

bool AudioClip::setSynth(double seconds, std::function<Samples()> synth) {
    if (!setLength(seconds)) return false;
    std::lock_guard lock(made_);
    synth_ = std::move(synth);
    // Drops samples the previous synthesiser made; callers already holding them keep their shared
    // copy.
    samples_.reset();
    return true;
}

std::shared_ptr<const AudioClip::Samples> AudioClip::samples() const {
    std::lock_guard lock(made_);
    if (!samples_ && synth_) samples_ = std::make_shared<const Samples>(synth_());
    return samples_;
}

}  // namespace kerbside

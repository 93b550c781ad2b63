/*
 * Turns elapsed time into whole sample frames, has the mixer render them onto the end of one
 * growing buffer, and hands that buffer to the WAV writer on request.
 */
#include "engine/audio/wav_file_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/wav_writer.h"

namespace kerbside {

WavFileBackend::WavFileBackend(double maxSeconds)
    : maxFrames_(std::isfinite(maxSeconds) && maxSeconds > 0
                     ? static_cast<std::size_t>(std::min(maxSeconds, 3600.0) * Mixer::kSampleRate)
                     : 0) {}

void WavFileBackend::advance(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    // The fraction of a frame is carried over: two steps worth 735.5 frames each render 735, then
    // 736.
    owed_ += std::min(seconds, 10.0) * Mixer::kSampleRate;  // a frame is never that long
    const double whole = std::floor(owed_);
    owed_ -= whole;
    std::size_t frames = static_cast<std::size_t>(whole);
    const std::size_t have = samples_.size() / Mixer::kChannels;
    // At the limit this gives 0, and that time is dropped, no longer owed.
    frames = std::min(frames, maxFrames_ > have ? maxFrames_ - have : 0);
    if (frames == 0) return;
    samples_.resize((have + frames) * Mixer::kChannels);
    mixer_->render(samples_.data() + have * Mixer::kChannels, frames);
}

bool WavFileBackend::save(const std::filesystem::path& file, std::string& error) const {
    return writeWav(file, samples_, Mixer::kChannels, Mixer::kSampleRate, error);
}

}  // namespace kerbside

/*
 * Keeps a bounded log of sounds and counts its entries by clip name.
 */
#include "engine/audio/recording_audio_backend.h"

#include <algorithm>

namespace kerbside {

std::size_t RecordingAudioBackend::countPlayed(std::string_view clip) const {
    return static_cast<std::size_t>(
        std::count_if(played_.begin(), played_.end(), [&](const Sound& s) { return s.clipName() == clip; }));
}

void RecordingAudioBackend::record(const Sound& sound) {
    if (sound.muted) return;
    // Making room before the push means the size never passes kLimit.
    if (played_.size() == kLimit) played_.pop_front();
    played_.push_back(sound);
}

}  // namespace kerbside

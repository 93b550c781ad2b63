#include "engine/audio/audio_clip.h"

#include <cmath>

namespace kerbside {

bool AudioClip::setLength(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return false;
    length_ = seconds;
    return true;
}

}  // namespace kerbside

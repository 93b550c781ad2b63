#pragma once
// The silent backend every run has: it makes no sound and records every sound that is
// heard (a muted source's sound is not), with its clip, source path, one-shot flag,
// volume and game time, so that tests and scenario scripts assert on what the player
// would have heard. The newest kLimit sounds are kept, so a long autopilot run cannot
// grow it without bound.

#include <cstddef>
#include <deque>
#include <string_view>

#include "engine/audio/audio_backend.h"

namespace kerbside {

class RecordingAudioBackend final : public AudioBackend {
  public:
    static constexpr std::size_t kLimit = 100000;

    void play(const Sound& sound) override { record(sound); }
    void oneShot(const Sound& sound) override { record(sound); }
    void stop(const Handle<Component>&) override {}
    void pause(bool) override {}

    // Oldest first.
    const std::deque<Sound>& played() const { return played_; }
    bool wasPlayed(std::string_view clip) const { return countPlayed(clip) > 0; }
    std::size_t countPlayed(std::string_view clip) const;
    void clearPlayed() { played_.clear(); }

  private:
    void record(const Sound& sound);

    std::deque<Sound> played_;
};

}  // namespace kerbside

#pragma once
// WavFileBackend: the game's sound rendered into memory as the run goes, frame by
// frame in step with the runtime's real frame time, for a file (save()) or for tests
// to measure. Headless runs step a fixed frame time, so the same run gives the same
// samples every time. Install it with AudioSystem::setDevice.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/mixer_backend.h"

namespace kerbside {

class WavFileBackend final : public MixerBackend {
  public:
    // Keeps at most `maxSeconds` of sound (the newest is dropped past that).
    explicit WavFileBackend(double maxSeconds = 600);

    void advance(double seconds) override;

    // Interleaved stereo at Mixer::kSampleRate.
    const std::vector<float>& samples() const { return samples_; }
    double seconds() const {
        return static_cast<double>(samples_.size() / Mixer::kChannels) / Mixer::kSampleRate;
    }
    bool save(const std::filesystem::path& file, std::string& error) const;

  private:
    std::size_t maxFrames_;
    double owed_ = 0;  // frames of time not yet rendered (below one)
    std::vector<float> samples_;
};

}  // namespace kerbside

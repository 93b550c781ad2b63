#pragma once
// The clip generators: each one sound idea, in its own file, driven by the numbers its
// catalogue entry gives (content/audio/clips.json). A generator returns exactly
// `frames` mono samples at AudioClip::kSampleRate; the catalogue normalises them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/synth/synth_tools.h"

namespace kerbside::synth {

// A catalogue entry's "params": numbers and arrays of numbers, checked when the
// catalogue is read.
class ClipParams {
  public:
    explicit ClipParams(nlohmann::json values) : values_(std::move(values)) {}
    double number(const char* key, double fallback) const;
    // Kept within lo..hi, so no parameter can make a length, a count or a divisor
    // nonsensical.
    double number(const char* key, double fallback, double lo, double hi) const;
    // The noise seed: any number the file holds, as a 32-bit seed.
    std::uint32_t seed(std::uint32_t fallback) const;
    std::vector<double> numbers(const char* key, std::vector<double> fallback) const;

  private:
    nlohmann::json values_;
};

using Generator = Samples (*)(const ClipParams& params, std::size_t frames);

// The generator of that name, or null.
Generator findGenerator(std::string_view name);
// Every generator's name, for messages.
std::string generatorNames();

Samples engineStart(const ClipParams& p, std::size_t frames);
Samples engineNote(const ClipParams& p, std::size_t frames);
Samples horn(const ClipParams& p, std::size_t frames);
Samples buzzer(const ClipParams& p, std::size_t frames);
Samples click(const ClipParams& p, std::size_t frames);
Samples swoosh(const ClipParams& p, std::size_t frames);
Samples balloonPop(const ClipParams& p, std::size_t frames);
Samples indicatorTick(const ClipParams& p, std::size_t frames);
Samples tyreSqueal(const ClipParams& p, std::size_t frames);
Samples musicLoop(const ClipParams& p, std::size_t frames);

// One firing cycle of an engine's note at `phase` (cycles of the firing frequency):
// a falling row of harmonics, shared by the running note and the start.
float engineWave(double phase, double firingHz);

}  // namespace kerbside::synth

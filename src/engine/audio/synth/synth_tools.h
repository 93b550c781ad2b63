#pragma once
// The few pieces every clip generator is built from: a seeded noise source, one-pole
// and band-pass filters, envelopes, band-limited waves, and the loop helpers that make
// a looping clip end exactly where it begins. Everything is deterministic: the same
// parameters give the same samples on every run.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace kerbside::synth {

inline constexpr double kRate = AudioClip::kSampleRate;
inline constexpr double kTau = 6.283185307179586;

using Samples = AudioClip::Samples;

// Frames in `seconds` of sound, at least one and at most a minute's.
inline std::size_t frameCount(double seconds) {
    const double frames = std::round(seconds * kRate);
    if (!(frames >= 1)) return 1;
    return static_cast<std::size_t>(std::min(frames, 60 * kRate));
}

// White noise in -1..1 (xorshift32).
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

  private:
    std::uint32_t state_;
};

// One-pole low-pass; cutoff in Hz.
class LowPass {
  public:
    explicit LowPass(double cutoff = 1000) { setCutoff(cutoff); }
    void setCutoff(double cutoff) { a_ = static_cast<float>(1.0 - std::exp(-kTau * cutoff / kRate)); }
    float step(float x) { return z_ += a_ * (x - z_); }

  private:
    float a_ = 1;
    float z_ = 0;
};

// A resonant band-pass (constant peak gain), re-tunable while it runs.
class BandPass {
  public:
    void tune(double centre, double q) {
        const double w = kTau * centre / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = static_cast<float>(alpha / a0);
        a1_ = static_cast<float>(-2 * std::cos(w) / a0);
        a2_ = static_cast<float>((1 - alpha) / a0);
    }
    float step(float x) {
        const float y = b0_ * x - b0_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    float b0_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 0 -> 1 over `attack` seconds, then held, then 1 -> 0 over the last `release` seconds
// of `length`.
inline float gate(double t, double length, double attack, double release) {
    double g = 1;
    if (attack > 0 && t < attack) g = t / attack;
    if (release > 0 && t > length - release) g = std::min(g, std::max(0.0, (length - t) / release));
    return static_cast<float>(g);
}

// A quick rise then an exponential fall with time constant `decay` seconds.
inline float strike(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// A sawtooth from its harmonics below `ceiling` Hz (no aliasing), phase in cycles.
inline float saw(double phase, double frequency, double ceiling = 12000) {
    double sum = 0;
    for (int k = 1; k * frequency < ceiling && k <= 64; ++k) sum += std::sin(kTau * k * phase) / k;
    return static_cast<float>(sum * 0.55);
}

// A square wave (odd harmonics) likewise.
inline float square(double phase, double frequency, double ceiling = 12000) {
    double sum = 0;
    for (int k = 1; k * frequency < ceiling && k <= 63; k += 2) sum += std::sin(kTau * k * phase) / k;
    return static_cast<float>(sum * 0.9);
}

// Equal-power mix of a clip's tail into its head: synthesise `frames + fade` frames,
// pass them here, and the first `frames` loop without a seam.
inline Samples foldTail(Samples&& longer, std::size_t frames) {
    const std::size_t fade = longer.size() > frames ? longer.size() - frames : 0;
    for (std::size_t i = 0; i < fade && i < frames; ++i) {
        const double w = 0.25 * kTau * (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        longer[i] = static_cast<float>(longer[i] * std::sin(w) + longer[frames + i] * std::cos(w));
    }
    longer.resize(frames);
    return std::move(longer);
}

// Scales the samples so that their peak sits at `peakDb` dB below full scale.
inline void normalise(Samples& samples, double peakDb) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak <= 0) return;
    const float gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : samples) s *= gain;
}

}  // namespace kerbside::synth

#pragma once
// Measuring rendered sound in tests: levels, and the strongest frequency in a band
// (a Goertzel scan, fine enough to tell one engine speed from another).

#include <cmath>
#include <cstddef>
#include <vector>

namespace kerbside::testing {

// One channel of interleaved stereo, frames [from, to).
inline std::vector<float> channel(const std::vector<float>& stereo, std::size_t from, std::size_t to,
                                  int which = 0) {
    std::vector<float> out;
    for (std::size_t i = from; i < to && 2 * i + 1 < stereo.size(); ++i)
        out.push_back(stereo[2 * i + static_cast<std::size_t>(which)]);
    return out;
}

inline double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

inline float peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

// The power at `hz` (Hann-windowed Goertzel).
inline double powerAt(const std::vector<float>& s, double hz, double rate = 48000) {
    const double w = 2 * 3.141592653589793 * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    const double n = static_cast<double>(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double win = 0.5 - 0.5 * std::cos(2 * 3.141592653589793 * static_cast<double>(i) / n);
        const double s0 = s[i] * win + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency between `lo` and `hi` Hz, in steps of `step` Hz.
inline double dominantHz(const std::vector<float>& s, double lo, double hi, double step = 1,
                         double rate = 48000) {
    double best = lo, bestPower = -1;
    for (double hz = lo; hz <= hi; hz += step) {
        const double p = powerAt(s, hz, rate);
        if (p > bestPower) {
            bestPower = p;
            best = hz;
        }
    }
    return best;
}

}  // namespace kerbside::testing

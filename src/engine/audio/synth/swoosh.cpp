// A window sliding past: breathy noise whose pitch sweeps up and back down as it
// swells and fades.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples swoosh(const ClipParams& p, std::size_t frames) {
    const double fromHz = p.number("fromHz", 350);
    const double peakHz = p.number("peakHz", 2800);
    const double toHz = p.number("toHz", 900);
    Noise noise(p.seed(5));
    BandPass band;
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(frames);  // 0..1 through the sweep
        const double centre = x < 0.4 ? fromHz * std::pow(peakHz / fromHz, x / 0.4)
                                      : peakHz * std::pow(toHz / peakHz, (x - 0.4) / 0.6);
        band.tune(centre, 1.6);
        const double swell = std::pow(std::sin(0.5 * kTau * x), 2.0);
        out[i] = static_cast<float>(swell) * band.step(noise.next());
    }
    return out;
}

}  // namespace kerbside::synth

// A balloon popping: a sharp crack of noise over a short low thump.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples balloonPop(const ClipParams& p, std::size_t frames) {
    const double thumpHz = p.number("thumpHz", 95);
    const double crackDecay = p.number("crackSeconds", 0.018);
    Noise noise(p.seed(9));
    LowPass body(2500);
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double crack = noise.next() * strike(t, 0.0003, crackDecay);
        const double thump = std::sin(kTau * thumpHz * t * (1.0 - 0.3 * t)) * strike(t, 0.001, 0.05);
        out[i] = static_cast<float>(0.5 * crack + 0.9 * body.step(static_cast<float>(crack)) + 0.6 * thump);
    }
    return out;
}

}  // namespace kerbside::synth

// Tyres squealing: a rubbery whistle that wavers in pitch over a hiss of scrubbing,
// a loop for as long as the tyres slide.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples tyreSqueal(const ClipParams& p, std::size_t frames) {
    const double hz = p.number("hz", 1050);
    const double waver = p.number("waverHz", 45);
    const std::size_t fade = frames / 5;
    Noise noise(p.seed(17));
    BandPass scrub;
    scrub.tune(hz * 2.2, 2);
    Samples longer(frames + fade);
    double phase = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = std::sin(kTau * 5.3 * t) + 0.6 * std::sin(kTau * 8.9 * t + 1.1);
        const double f = hz + waver * wobble;
        phase += f / kRate;
        const double whistle = std::sin(kTau * phase) + 0.3 * std::sin(2 * kTau * phase);
        const double swell = 0.8 + 0.2 * std::sin(kTau * 3.1 * t);
        longer[i] = static_cast<float>(swell * (0.6 * whistle) + 0.7 * scrub.step(noise.next()));
    }
    return foldTail(std::move(longer), frames);
}

}  // namespace kerbside::synth

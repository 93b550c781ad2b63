// A button click: a tick of noise and a short high ping.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples click(const ClipParams& p, std::size_t frames) {
    const double hz = p.number("hz", 1800);
    const double decay = p.number("decaySeconds", 0.012);
    Noise noise(p.seed(3));
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double ping = std::sin(kTau * hz * t) * strike(t, 0.0005, decay);
        const double tick = noise.next() * strike(t, 0.0002, 0.002);
        out[i] = static_cast<float>(0.8 * ping + 0.5 * tick);
    }
    return out;
}

}  // namespace kerbside::synth

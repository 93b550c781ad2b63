// The indicator relay: one dry tick, a click of the relay's contact ringing briefly
// in the dashboard.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples indicatorTick(const ClipParams& p, std::size_t frames) {
    const double hz = p.number("hz", 2600);
    Noise noise(p.seed(13));
    BandPass ring;
    ring.tune(hz, 8);
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float hit = noise.next() * strike(t, 0.0002, 0.0015);
        out[i] = 0.4f * hit + 3.0f * ring.step(hit) +
                 static_cast<float>(0.25 * std::sin(kTau * 0.45 * hz * t) * strike(t, 0.0005, 0.006));
    }
    return out;
}

}  // namespace kerbside::synth

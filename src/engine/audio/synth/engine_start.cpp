// The engine starting: the starter motor whines and the engine turns over in lumps
// (one per compression), then it catches, flares above idle and settles.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples engineStart(const ClipParams& p, std::size_t frames) {
    const double crankSeconds = p.number("crankSeconds", 0.9);
    const double crankHz = p.number("crankHz", 9);  // compressions per second
    const double starterHz = p.number("starterHz", 190);
    const double idleRpm = p.number("idleRpm", 850);
    const double flareRpm = p.number("flareRpm", 1600);
    const double length = static_cast<double>(frames) / kRate;
    Noise noise(p.seed(11));
    LowPass rumble(900);
    Samples out(frames);
    double starterPhase = 0, enginePhase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double s = 0;
        if (t < crankSeconds + 0.05) {
            // Each compression slows the starter, which then races again.
            const double lump = 0.5 + 0.5 * std::cos(kTau * crankHz * t);
            const double hz = starterHz * (0.85 + 0.25 * (1 - lump));
            starterPhase += hz / kRate;
            const double fadeOut = t > crankSeconds ? (crankSeconds + 0.05 - t) / 0.05 : 1.0;
            s += fadeOut * (0.35 * saw(starterPhase, hz, 6000) * (0.6 + 0.4 * lump) +
                            0.25 * rumble.step(noise.next()) * lump);
        }
        if (t >= crankSeconds) {
            const double since = t - crankSeconds;
            // Catch: up to the flare in a fifth of a second, then down to idle.
            const double rpm = since < 0.2 ? idleRpm + (flareRpm - idleRpm) * since / 0.2
                                           : idleRpm + (flareRpm - idleRpm) * std::exp(-(since - 0.2) / 0.35);
            const double firing = rpm / 60.0 * 2.0;
            enginePhase += firing / kRate;
            s += std::min(1.0, since / 0.03) * engineWave(enginePhase, firing);
        }
        out[i] = static_cast<float>(s * gate(t, length, 0.005, 0.25));
    }
    return out;
}

}  // namespace kerbside::synth

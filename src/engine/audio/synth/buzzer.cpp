// The examiner's buzzer for a fine: a low, rasping square buzz, two slightly detuned
// oscillators beating against each other.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples buzzer(const ClipParams& p, std::size_t frames) {
    const double hz = p.number("hz", 140);
    const double detune = p.number("detuneHz", 3);
    const double length = static_cast<double>(frames) / kRate;
    LowPass soften(p.number("cutoffHz", 3500));
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double buzz = square(hz * t, hz, 8000) + 0.7 * square((hz + detune) * t, hz + detune, 8000);
        out[i] = soften.step(static_cast<float>(buzz)) * gate(t, length, 0.008, 0.04);
    }
    return out;
}

}  // namespace kerbside::synth

// A car horn: two brassy tones a third apart through the horn's resonance.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

Samples horn(const ClipParams& p, std::size_t frames) {
    const double low = p.number("lowHz", 415);
    const double high = p.number("highHz", 523);
    const double resonance = p.number("resonanceHz", 2200);
    const double length = static_cast<double>(frames) / kRate;
    BandPass body;
    body.tune(resonance, 1.2);
    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The harmonics stop below 9 kHz: at the default pitches the low tone gets 21 and the high
        // one 17.
        const double tone = saw(low * t, low, 9000) + 0.8 * saw(high * t, high, 9000);
        // The band-pass is added to the direct tone, lifting the resonance without losing the
        // rest.
        const float shaped = static_cast<float>(0.45 * tone) + 1.6f * body.step(static_cast<float>(tone));
        // Gating after the filter fades its ringing too, so the clip ends near silence.
        out[i] = shaped * gate(t, length, 0.012, 0.05);
    }
    return out;
}

}  // namespace kerbside::synth

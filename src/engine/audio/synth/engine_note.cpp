// The running engine: a loop at one engine speed ("rpm") that the car's revs replay
// faster or slower. The loop holds a whole number of firing cycles, and each cycle's
// strength varies a little (the cylinders never fire quite alike) in a pattern that
// repeats with the loop, so it joins without a seam.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

float engineWave(double phase, double firingHz) {
    // The firing harmonics fall off slowly (1 / k^0.75), so the note keeps the rasp a
    // small phone speaker can play even when its fundamental is below what it reaches;
    // a touch of the half order (one crank turn) gives the four-stroke its lope. They
    // stop below 5 kHz in the clip, so a note replayed four times as fast does not
    // fold back.
    double sum = 0.12 * std::sin(kTau * 0.5 * phase);
    for (int k = 1; k <= 40 && k * firingHz < 5000; ++k)
        sum += std::pow(static_cast<double>(k), -0.75) * std::sin(kTau * k * phase + 0.7 * k);
    return static_cast<float>(sum * 0.3);
}

Samples engineNote(const ClipParams& p, std::size_t frames) {
    const double rpm = p.number("rpm", 1500, 100, 20000);
    const double cylinders = p.number("cylinders", 4, 1, 16);
    const double roughness = p.number("roughness", 0.15);
    const double seconds = static_cast<double>(frames) / kRate;
    // A whole number of cycles in the loop: the frequency is rounded to fit it.
    const double cycles = std::max(1.0, std::round(rpm / 60.0 * cylinders / 2.0 * seconds));
    const double firing = cycles / seconds;
    const std::size_t n = static_cast<std::size_t>(cycles);
    std::vector<float> strength(n);
    Noise noise(p.seed(7));
    for (float& s : strength) s = static_cast<float>(1.0 + roughness * noise.next());

    Samples out(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = firing * static_cast<double>(i) / kRate;
        const double cycle = std::floor(phase);
        const std::size_t k = static_cast<std::size_t>(cycle) % n;
        const double f = phase - cycle;
        const double amp = strength[k] + (strength[(k + 1) % n] - strength[k]) * f;
        out[i] = static_cast<float>(amp * engineWave(phase, firing));
    }
    return out;
}

}  // namespace kerbside::synth

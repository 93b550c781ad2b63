// A short loop of music: a chord per bar held by a soft pad, a plucked bass on the
// strong beats, an arpeggio of the chord in eighths and a light hi-hat between them.
// The tempo follows from the clip's length (bars × beats fill it exactly), and every
// note is written round the loop (a note ringing past the end sounds at its start),
// so the loop joins without a seam.

#include "engine/audio/synth/generators.h"

namespace kerbside::synth {

namespace {

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Adds `voice(t)` for `seconds` from frame `start`, round the loop.
template <class Voice>
void ring(Samples& loop, double startFrame, double seconds, Voice&& voice) {
    const std::size_t n = loop.size();
    const auto first = static_cast<std::size_t>(std::llround(startFrame)) % n;
    const std::size_t length = std::min(n, frameCount(seconds));
    for (std::size_t i = 0; i < length; ++i) loop[(first + i) % n] += voice(static_cast<double>(i) / kRate);
}

}  // namespace

Samples musicLoop(const ClipParams& p, std::size_t frames) {
    const double root = p.number("rootNote", 57);
    const std::vector<double> chords =
        p.numbers("chords", {0, 5, 7, 0});                      // semitones above the root, one a bar
    const std::vector<double> minor = p.numbers("minor", {0});  // 1: that bar's chord is minor
    const std::vector<double> arpeggio =
        p.numbers("arpeggio", {0, 1, 2, 3, 2, 1, 2, 1});  // chord tones, in eighths
    const double beatsPerBar = p.number("beatsPerBar", 4, 1, 16);
    const double padLevel = p.number("pad", 0.35), bassLevel = p.number("bass", 0.5);
    const double arpLevel = p.number("arp", 0.3), hatLevel = p.number("hat", 0.06);
    const double bars = static_cast<double>(chords.size());
    const double beat = static_cast<double>(frames) / (bars * beatsPerBar);  // frames
    const double beatSeconds = beat / kRate;

    Samples loop(frames, 0.0f);
    Noise noise(p.seed(21));
    for (std::size_t bar = 0; bar < chords.size(); ++bar) {
        const double chordRoot = root + chords[bar];
        const bool isMinor = minor[bar % minor.size()] != 0;
        const double tones[4] = {0, isMinor ? 3.0 : 4.0, 7, 12};
        const double barStart = static_cast<double>(bar) * beatsPerBar * beat;
        const double barSeconds = beatsPerBar * beatSeconds;

        // Pad: the triad an octave up, two detuned sines a note, swelling in and fading
        // into the next bar.
        for (int k = 0; k < 3; ++k) {
            const double hz = midiHz(chordRoot + 12 + tones[k]);
            ring(loop, barStart, barSeconds * 1.3, [&](double t) {
                const double env = std::min(1.0, t / (0.35 * barSeconds)) *
                                   std::min(1.0, (barSeconds * 1.3 - t) / (0.4 * barSeconds));
                return static_cast<float>(
                    padLevel / 3 * env *
                    (std::sin(kTau * hz * t) + 0.5 * std::sin(kTau * hz * 1.004 * t + 1.0)));
            });
        }
        // Bass: the chord's root two octaves down, on beats one and three.
        for (double b = 0; b < beatsPerBar; b += 2) {
            const double hz = midiHz(chordRoot - 12);
            ring(loop, barStart + b * beat, 1.2 * beatSeconds, [&](double t) {
                const double env =
                    strike(t, 0.004, 0.35 * beatSeconds) * std::min(1.0, (1.2 * beatSeconds - t) / 0.03);
                return static_cast<float>(bassLevel * env *
                                          (std::sin(kTau * hz * t) + 0.3 * std::sin(2 * kTau * hz * t)));
            });
        }
        // Arpeggio: a soft pluck per eighth, walking the chord tones.
        for (int e = 0; e < static_cast<int>(beatsPerBar * 2); ++e) {
            const auto step = static_cast<std::size_t>(e) % arpeggio.size();
            const auto tone = static_cast<std::size_t>(std::clamp(arpeggio[step], 0.0, 3.0));
            const double hz = midiHz(chordRoot + 12 + tones[tone]);
            ring(loop, barStart + e * beat / 2, 0.9 * beatSeconds, [&](double t) {
                const double env =
                    strike(t, 0.003, 0.18 * beatSeconds) * std::min(1.0, (0.9 * beatSeconds - t) / 0.02);
                const double w = std::sin(kTau * hz * t) + std::sin(3 * kTau * hz * t) / 9 +
                                 std::sin(5 * kTau * hz * t) / 25;
                return static_cast<float>(arpLevel * env * w);
            });
        }
        // Hi-hat on the off-beats: bright noise, a few milliseconds long.
        for (int b = 0; b < static_cast<int>(beatsPerBar); ++b) {
            LowPass dull(5000);
            ring(loop, barStart + (b + 0.5) * beat, 0.05, [&](double t) {
                const float n = noise.next();
                return static_cast<float>(hatLevel * strike(t, 0.0005, 0.012)) * (n - dull.step(n));
            });
        }
    }
    return loop;
}

}  // namespace kerbside::synth

// The mixer's cost: 10 ms of 48 kHz stereo (480 frames, one device block) with a town's
// worth of voices — the player's engine with its pitch and low-pass, the music, AI cars'
// engines in 3D and a few one-shots. The goal is under 1 ms of CPU per 10 ms of sound.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/clip_catalogue.h"
#include "engine/audio/mixer.h"

namespace kerbside {
namespace {

std::shared_ptr<const AudioClip::Samples> clip(const char* generator, double seconds) {
    ClipCatalogue::Entry e;
    e.generator = generator;
    e.seconds = seconds;
    return std::make_shared<const AudioClip::Samples>(ClipCatalogue::synthesise(e));
}

void MixTenMilliseconds(benchmark::State& state) {
    const auto engine = clip("engine-note", 1.0), music = clip("music-loop", 8.0), horn = clip("horn", 0.8);
    const int aiCars = static_cast<int>(state.range(0));
    Mixer mixer;
    mixer.setListener({{0, 0, 0}, {1, 0, 0}});
    SourceControl player;
    player.pitch = 2.1f;
    player.lowPassHz = 4000;
    mixer.play(1, engine, true, 1, player);
    mixer.play(2, music, true, 1, SourceControl{});
    for (int i = 0; i < aiCars; ++i) {
        SourceControl ai;
        ai.spatial = true;
        ai.position = {static_cast<float>(i % 7) * 8 - 24, 0, static_cast<float>(i / 7) * 10 + 5};
        ai.pitch = 0.6f + 0.03f * static_cast<float>(i % 5);
        ai.lowPassHz = 1800;
        mixer.play(static_cast<Mixer::SourceId>(10 + i), engine, true, 1, ai);
    }
    std::vector<float> block(480 * 2);
    int n = 0;
    for (auto _ : state) {
        if (n++ % 50 == 0)
            for (Mixer::SourceId s = 3; s < 6; ++s) mixer.playOneShot(s, horn, 0.5f, SourceControl{});
        mixer.render(block.data(), 480);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.voiceCount());
}
BENCHMARK(MixTenMilliseconds)->Arg(0)->Arg(8)->Arg(23)->Arg(58);

void SynthesiseEveryClip(benchmark::State& state) {
    for (auto _ : state) {
        for (const char* g : {"engine-start", "engine-note", "horn", "buzzer", "click", "swoosh",
                              "balloon-pop", "indicator-tick", "tyre-squeal"})
            benchmark::DoNotOptimize(clip(g, 0.5));
    }
}
BENCHMARK(SynthesiseEveryClip)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside

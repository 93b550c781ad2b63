// The driving town loaded as the browser page without threads loads it: the parse is a
// task of the main loop, a slice of whole objects a frame, while the old scene runs.
// What the player feels is the longest frame of the load, so that is what is reported:
//
//   BM_ThreadlessTownLoad  frames until the town has swapped in (one slice each, then the
//                          frame that builds and starts it), and the town's teardown;
//                          counters: slices, the longest parse slice and the swap frame,
//                          in milliseconds
//   BM_ThreadedTownParse   the same parse on threads, for comparison (the whole of it)
//
// Goal: no parse slice holds a frame for longer than the build of the scene does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"

namespace kerbside {
namespace {

constexpr int kTownBuild = 1;

double millisecondsOf(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ThreadlessTownLoad(benchmark::State& state) {
    double longestSlice = 0, swapFrame = 0, slices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine(EngineOptions{.threads = Threads::Off});
        Runtime& runtime = engine.runtime();
        registerGameTypes(runtime.types());
        BuildList list;
        list.add(kTownBuild, defaultSceneDir("threadless_load_bench") / "town-high.json");
        runtime.scenes().setBuildList(list);
        state.ResumeTiming();

        auto load = runtime.scenes().loadAsync(kTownBuild);
        longestSlice = 0;
        slices = 0;
        while (!load->done()) {
            const auto began = std::chrono::steady_clock::now();
            runtime.frame(1.0 / 60.0);
            const double took = millisecondsOf(std::chrono::steady_clock::now() - began);
            if (load->done()) {
                swapFrame = took;
            } else {
                longestSlice = std::max(longestSlice, took);
                ++slices;
            }
        }
        if (load->failed()) return state.SkipWithError(load->error().c_str());
    }
    state.counters["slices"] = slices;
    state.counters["longest_slice_ms"] = longestSlice;
    state.counters["swap_frame_ms"] = swapFrame;
}
BENCHMARK(BM_ThreadlessTownLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ThreadedTownParse(benchmark::State& state) {
    Engine engine(EngineOptions{.threads = Threads::On});
    registerGameTypes(engine.runtime().types());
    const auto file = defaultSceneDir("threadless_load_bench") / "town-high.json";
    for (auto _ : state) {
        ParseResult parsed = parseSceneFile(file, engine.runtime().types());
        if (!parsed.document) return state.SkipWithError(parsed.error.c_str());
    }
}
BENCHMARK(BM_ThreadedTownParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kerbside

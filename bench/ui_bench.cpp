// Drawing the interface of the busiest window, the town's pause window (its settings
// panel, every language button, the totals) over the driving displays, at 1280 x 720
// into an offscreen picture on whatever GL the machine has (Mesa's llvmpipe on the
// build machines; SDL's offscreen driver, no X server).
//
//   BM_InterfaceBuild  the CPU's part: walking the canvases, laying out and batching
//                      every sprite, quad and glyph
//   BM_InterfaceDraw   the whole of it: built, uploaded, drawn, and waited for (a
//                      one-pixel read makes the frame's drawing finish inside the timing);
//                      /all_threads counts the rasteriser's threads' CPU time too, the
//                      work a frame costs whatever else the machine is doing; its
//                      counters give the pixels the draws cover, in screens: blended,
//                      opaque, and flat (no texture read)
//   BM_FillReference   plain fill on the same picture, to compare machines by
// Goal: the whole under 2 ms a frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "app/window/gl_window.h"
#include "engine/engine.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/gl/ui_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "engine/ui/ui.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The town at lesson 1 with its pause window open, and a GL context to draw it in.
struct PausedTown {
    Engine engine;
    Runtime& runtime = engine.runtime();
    GlWindow window;
    std::unique_ptr<gpu::Device> device;
    std::unique_ptr<UiRenderer> ui;
    gpu::Target target;
    std::string error;

    bool open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        registerGameTypes(runtime.types());
        PreferenceStore& prefs = runtime.prefs();
        keys::set(prefs, keys::Controls, 1);
        keys::set(prefs, keys::DrivingSide, "L");
        keys::set(prefs, keys::WhichLevel, 0);
        ParseResult parsed = parseSceneFile(defaultSceneDir("ui_bench") / "town-high.json", runtime.types());
        error = parsed.error;
        if (!parsed.document || !runtime.scenes().loadDocument(*parsed.document, 1, error)) return false;
        // Past the black cover of the lesson's start, as a player pausing would be.
        runtime.simulate(2.2, 1.0 / 60);
        SceneObject* pause = runtime.activeScene()->find("PauseButton");
        if (!pause || !pause->getComponent<Button>()->press()) {
            error = "no pause button to press";
            return false;
        }
        runtime.runFrames(2, 1.0 / 60);
        if (!window.open({kWidth, kHeight, false, true, false}, error)) return false;
        device = std::make_unique<gpu::Device>(runtime.log(), window.es());
        ui = std::make_unique<UiRenderer>(*device);
        target = device->makeTarget(kWidth, kHeight, true, "bench");
        device->setWindowTarget(target);
        return true;
    }
    ~PausedTown() {
        ui.reset();
        if (device) device->destroy(target);
    }
};

void BM_InterfaceBuild(benchmark::State& state) {
    PausedTown town;
    if (!town.open()) {
        state.SkipWithError(town.error.c_str());
        return;
    }
    int quads = 0;
    for (auto _ : state) {
        town.ui->begin(kHeight);
        town.ui->addCanvases(town.runtime);
        quads = town.ui->quadCount();
        state.PauseTiming();
        town.ui->flush(kWidth, kHeight);
        state.ResumeTiming();
    }
    state.counters["quads"] = quads;
}
BENCHMARK(BM_InterfaceBuild)->Unit(benchmark::kMicrosecond);

void BM_InterfaceDraw(benchmark::State& state) {
    PausedTown town;
    if (!town.open()) {
        state.SkipWithError(town.error.c_str());
        return;
    }
    int quads = 0, draws = 0;
    double blended = 0, opaque = 0, flat = 0;
    for (auto _ : state) {
        town.device->resetCounters();
        town.ui->begin(kHeight);
        town.ui->addCanvases(town.runtime);
        quads = town.ui->quadCount();
        town.ui->flush(kWidth, kHeight);
        draws = town.device->counters().drawCalls;
        benchmark::DoNotOptimize(town.device->readWindow(1, 1));
    }
    for (const UiBatch& b : town.ui->batches()) {
        (b.blend ? blended : opaque) += b.pixels;
        if (b.flat) flat += b.pixels;
    }
    // In screens' worth of pixels: what the rasteriser fills, blends and textures.
    const double screen = double{kWidth} * kHeight;
    state.counters["quads"] = quads;
    state.counters["draw_calls"] = draws;
    state.counters["blended_screens"] = blended / screen;
    state.counters["opaque_screens"] = opaque / screen;
    state.counters["flat_screens"] = flat / screen;
}
BENCHMARK(BM_InterfaceDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InterfaceDraw)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->Name("BM_InterfaceDraw/all_threads");

}  // namespace
}  // namespace kerbside
namespace kerbside {
namespace {

// What the machine's rasteriser does with plain fill, to read the figures above against:
// 0 clears the picture, N draws N blended quads over all of it.
void BM_FillReference(benchmark::State& state) {
    PausedTown town;
    if (!town.open()) {
        state.SkipWithError(town.error.c_str());
        return;
    }
    for (auto _ : state) {
        town.ui->begin(kHeight);
        if (state.range(0) == 0) {
            const Color black{0, 0, 0, 1};
            town.device->beginPass({}, kWidth, kHeight, &black, false);
        }
        for (int i = 0; i < state.range(0); ++i) town.ui->addQuad({0, 0, kWidth, kHeight}, {0, 0, 0, 0.5f});
        town.ui->flush(kWidth, kHeight);
        benchmark::DoNotOptimize(town.device->readWindow(1, 1));
    }
}
BENCHMARK(BM_FillReference)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace kerbside

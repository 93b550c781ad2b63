// What the drive recorder adds to a frame of the shipped town: a whole headless frame of
// lesson 39 (its traffic groups on, walkers at the crossings, every junction cycling) with
// and without the recorder, and the recorder's own sample alone.
//
//   BM_TownFrame/recorder:0   a runtime frame of the town, the physics step included
//   BM_TownFrame/recorder:1   the same with the recorder taking its frame at the end
//   BM_RecorderSample         one sample of that town, once the ring has wrapped
// Goal: the recorder adds under 5 % to a frame.

#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "app/program_paths.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "sheet/drive_recorder.h"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kLesson = 39;

// The town with lesson 39 running for ten seconds, so its traffic is on the roads.
bool loadTown(Runtime& runtime, benchmark::State& state) {
    registerGameTypes(runtime.types());
    runtime.prefs().setInt("WhichLevel", kLesson);
    runtime.prefs().setInt("WhichCar", 18);
    ParseResult parsed = parseSceneFile(defaultSceneDir("sheet_bench") / "town-high.json", runtime.types());
    std::string error = parsed.error;
    if (!parsed.document || !runtime.scenes().loadDocument(*parsed.document, 1, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    runtime.runFrames(600, kFrame);
    return true;
}

void BM_TownFrame(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    if (!loadTown(runtime, state)) return;
    DriveRecorder& recorder = runtime.service<DriveRecorder>();
    if (state.range(0)) recorder.start(kFrame);
    for (auto _ : state) runtime.frame(kFrame);
    state.counters["frames_kept"] = static_cast<double>(recorder.frameCount());
}
BENCHMARK(BM_TownFrame)->ArgName("recorder")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RecorderSample(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    if (!loadTown(runtime, state)) return;
    DriveRecorder& recorder = runtime.service<DriveRecorder>();
    recorder.start(kFrame, 10);
    runtime.runFrames(700, kFrame);  // the ring has wrapped: its storage is all made
    for (auto _ : state) recorder.sample();
    const DriveRecording rec = recorder.recording();
    state.counters["poses"] = rec.frames.empty() ? 0 : static_cast<double>(rec.frames.back().poses.size());
    state.counters["lights"] = rec.frames.empty() ? 0 : static_cast<double>(rec.frames.back().lights.size());
}
BENCHMARK(BM_RecorderSample)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kerbside

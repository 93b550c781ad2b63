// The instructor's drive of a lesson on the town as it ships: how many game seconds one
// core drives per second, the town's load and set-up included (`LessonDrive`, and
// `LessonDriveEvery` for all 40 lessons) and apart (`LessonAlone`). The goal is 200 times
// faster than real time (docs/performance.md).

#include <chrono>
#include <filesystem>
#include <sstream>

#include <benchmark/benchmark.h>

#include "app/command_line.h"
#include "app/headless_run.h"
#include "app/lesson_run.h"
#include "app/program_paths.h"
#include "engine/engine.h"

namespace kerbside {
namespace {

// One lesson as `kerbside --lesson N --autopilot --fresh` drives it, in a runtime of its
// own with a fresh store in a folder of the benchmark's; false when it was not completed.
// `driveSeconds` is the wall time from the instructor taking the wheel (the town loaded
// and set up) to the lesson's end.
bool driveOnce(int lesson, LessonSummary& summary, double& driveSeconds) {
    AppOptions options;
    options.sceneDir = defaultSceneDir("instructor_bench");
    options.dataDir = std::filesystem::temp_directory_path() / "kerbside-instructor-bench";
    options.fresh = true;
    Engine engine;
    std::optional<Scenario> none;
    std::ostringstream err;
    if (prepareRun(engine.runtime(), options, nullptr, none, err) != 0) return false;
    using Clock = std::chrono::steady_clock;
    Clock::time_point atTheWheel;
    const bool driven = driveLesson(engine.runtime(), lesson, 1.0 / 60.0, summary, err, kLongestLesson,
                                    [&] { atTheWheel = Clock::now(); });
    driveSeconds = std::chrono::duration<double>(Clock::now() - atTheWheel).count();
    return driven && summary.completed();
}

// Drives the lesson of `state` once an iteration; with `aloneFromTheWheel` each
// iteration's time is the drive alone (manual time), else the whole in-process run.
void driveLessons(benchmark::State& state, bool aloneFromTheWheel) {
    const int lesson = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    for (auto _ : state) {
        LessonSummary summary;
        double driveSeconds = 0;
        if (!driveOnce(lesson, summary, driveSeconds)) {
            state.SkipWithError("the lesson was not completed");
            return;
        }
        if (aloneFromTheWheel) state.SetIterationTime(driveSeconds);
        gameSeconds += summary.seconds;
    }
    // Game seconds driven per second of the clock: "times real time".
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

// The lesson in-process: a fresh store, the town parsed and set up, the drive (no
// program start or exit).
void LessonDrive(benchmark::State& state) {
    driveLessons(state, false);
}
// Real time: the town is parsed on worker threads, which the main thread waits for.
BENCHMARK(LessonDrive)->Arg(21)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
// Every lesson, a few runs each: the figures for the table of all 40.
BENCHMARK(LessonDrive)
    ->Name("LessonDriveEvery")
    ->DenseRange(0, 39)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The lesson alone: from the instructor at the wheel of the set-up town to the lesson's
// end; the store, the town's load and set-up before it are not timed.
void LessonAlone(benchmark::State& state) {
    driveLessons(state, true);
}
BENCHMARK(LessonAlone)->DenseRange(0, 39)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace kerbside

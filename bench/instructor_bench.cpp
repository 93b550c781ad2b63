// The instructor's drive of a lesson on the town as it ships: how many game seconds one
// core drives per second, the town's load and set-up included and apart. The goal is
// 200 times faster than real time (docs/performance.md).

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
bool driveOnce(int lesson, LessonSummary& summary) {
    AppOptions options;
    options.sceneDir = defaultSceneDir("instructor_bench");
    options.dataDir = std::filesystem::temp_directory_path() / "kerbside-instructor-bench";
    options.fresh = true;
    Engine engine;
    std::optional<Scenario> none;
    std::ostringstream err;
    if (prepareRun(engine.runtime(), options, nullptr, none, err) != 0) return false;
    return driveLesson(engine.runtime(), lesson, 1.0 / 60.0, summary, err) && summary.completed();
}

void LessonDrive(benchmark::State& state) {
    const int lesson = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    for (auto _ : state) {
        LessonSummary summary;
        if (!driveOnce(lesson, summary)) {
            state.SkipWithError("the lesson was not completed");
            return;
        }
        gameSeconds += summary.seconds;
    }
    // Game seconds driven per second of the clock: "times real time".
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
// Real time: the town is parsed on worker threads, which the main thread waits for.
BENCHMARK(LessonDrive)->Arg(21)->Arg(7)->Arg(30)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

}  // namespace
}  // namespace kerbside

// Costs of the frame loop: dispatching the per-frame hooks to a town's worth of
// components, resuming TimedSequences and firing ScheduledCalls. Each case builds a
// running scene once, runs a frame so that everything has started, then times
// Runtime::frame() at the headless frame time. Per-item costs are counters of CPU
// time per item (shown as e.g. "per_component=8.2ns"; seconds in JSON output).
//
// Goal: the frame spends at most 20 ns per live component on hook dispatch
// (BM_UpdateDispatch/10000, per_component).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/core.h"
#include "engine/engine.h"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kComponents = 10000;
constexpr int kSequences = 10000;
constexpr int kCalls = 10000;
// Sequences and calls are spread over this many owners, so that their frames measure
// the scheduler rather than the update pass over the owners.
constexpr int kOwners = 100;

// CPU time per item, given the number of items handled over the whole timed run.
benchmark::Counter timePer(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Does what a light gameplay component does each frame: read its state, write it back.
class Spinner : public Component {
  public:
    static constexpr const char* kTypeName = "BenchSpinner";
    static void reflect(TypeBuilder<Spinner>& t) { t.field("angle", &Spinner::angle); }

    float angle = 0;
    float speed = 1;
    void update() override { angle += speed; }
};

// Owns looping sequences that wait a staggered time between steps.
class Sequencer : public Component {
  public:
    static constexpr const char* kTypeName = "BenchSequencer";

    std::int64_t resumes = 0;
    TimedSequence loop(double seconds) {
        for (;;) {
            co_await wait(seconds);
            ++resumes;
        }
    }
    TimedSequence once(double seconds) { co_await wait(seconds); }
};

// The target of ScheduledCalls; with `rearm` > 0 each call schedules the next one,
// which is how the game's one-shot timers chain.
class Ticker : public Component {
  public:
    static constexpr const char* kTypeName = "BenchTicker";
    static void reflect(TypeBuilder<Ticker>& t) { t.op("Tick", &Ticker::Tick); }

    std::int64_t fired = 0;
    double rearm = -1;
    void Tick() {
        ++fired;
        if (rearm > 0) invoke("Tick", rearm);
    }
};

// Waits of 0.05 s to 0.525 s in 20 steps, so that a different slice is due each frame.
double staggeredWait(int i) {
    return 0.05 + (i % 20) * 0.025;
}

template <class T>
std::vector<T*> spawn(Runtime& runtime, int count, const char* name) {
    Scene& scene = runtime.scenes().createScene("Bench");
    std::vector<T*> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(&scene.createObject(name).addComponent<T>());
    return out;
}

void BM_UpdateDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    Runtime& runtime = engine.runtime();
    spawn<Spinner>(runtime, count, "Spinner");
    runtime.frame(kFrame);  // starts them
    const double fixedBefore = runtime.time().fixedTime();
    for (auto _ : state) runtime.frame(kFrame);
    // Every frame calls update and lateUpdate on each component, and fixedUpdate once
    // per 0.02 s fixed step.
    const double fixedSteps = (runtime.time().fixedTime() - fixedBefore) / runtime.time().fixedDeltaTime();
    const double frames = static_cast<double>(state.iterations());
    state.counters["per_component"] = timePer(frames * count);
    state.counters["per_hook"] = timePer((2 * frames + fixedSteps) * count);
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(kComponents);

void BM_SequencesRunning(benchmark::State& state) {
    Engine engine;
    Runtime& runtime = engine.runtime();
    std::vector<Sequencer*> owners = spawn<Sequencer>(runtime, kOwners, "Sequencer");
    for (int i = 0; i < kSequences; ++i) {
        Sequencer& owner = *owners[static_cast<std::size_t>(i % kOwners)];
        owner.startSequence(owner.loop(staggeredWait(i / kOwners)));
    }
    runtime.frame(kFrame);
    auto resumed = [&] {
        std::int64_t n = 0;
        for (const Sequencer* s : owners) n += s->resumes;
        return n;
    };
    const std::int64_t before = resumed();
    for (auto _ : state) runtime.frame(kFrame);
    const auto resumes = static_cast<double>(resumed() - before);
    state.counters["per_resume"] = timePer(resumes);
    state.counters["resumes_per_frame"] = benchmark::Counter(resumes, benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["running"] = static_cast<double>(runtime.scheduler().runningSequenceCount());
}
BENCHMARK(BM_SequencesRunning);

// Starting a sequence: its coroutine frame, its run to the first wait, and its entry
// in the scheduler. Batches end (untimed) so that the scheduler stays small.
void BM_SequenceStart(benchmark::State& state) {
    constexpr int kBatch = 1000;
    Engine engine;
    Runtime& runtime = engine.runtime();
    Sequencer& owner = *spawn<Sequencer>(runtime, 1, "Sequencer").front();
    runtime.frame(kFrame);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) owner.startSequence(owner.once(0.1));
        state.PauseTiming();
        runtime.frame(0.2);
        state.ResumeTiming();
    }
    state.counters["per_start"] = timePer(static_cast<double>(state.iterations()) * kBatch);
}
BENCHMARK(BM_SequenceStart);

// 10 000 ScheduledCalls: repeating ones (arg 0), or one-shots that each schedule the
// next when they fire (arg 1).
void BM_ScheduledCalls(benchmark::State& state) {
    const bool chained = state.range(0) == 1;
    Engine engine;
    Runtime& runtime = engine.runtime();
    std::vector<Ticker*> owners = spawn<Ticker>(runtime, kOwners, "Ticker");
    for (int i = 0; i < kCalls; ++i) {
        Ticker& owner = *owners[static_cast<std::size_t>(i % kOwners)];
        const double every = staggeredWait(i % kOwners);
        if (chained) {
            owner.rearm = every;
            owner.invoke("Tick", every);
        } else {
            owner.invokeRepeating("Tick", every, every);
        }
    }
    runtime.frame(kFrame);
    auto fired = [&] {
        std::int64_t n = 0;
        for (const Ticker* t : owners) n += t->fired;
        return n;
    };
    const std::int64_t before = fired();
    for (auto _ : state) runtime.frame(kFrame);
    const auto calls = static_cast<double>(fired() - before);
    state.counters["per_call"] = timePer(calls);
    state.counters["calls_per_frame"] = benchmark::Counter(calls, benchmark::Counter::kAvgIterations);
    state.counters["scheduled"] = static_cast<double>(runtime.scheduler().scheduledCallCount());
}
BENCHMARK(BM_ScheduledCalls)->ArgName("chained")->Arg(0)->Arg(1);

}  // namespace
}  // namespace kerbside

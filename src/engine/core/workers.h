#pragma once
// Workers: whether this run has threads, and the one way the engine starts work that
// runs beside the frame (a scene parse, the store's flushes and checkpoints, an ad
// network's callbacks). With threads, a job runs on a thread of its own, as it always
// has. Without them (the browser page that is not cross-origin isolated, or a desktop
// run with KERBSIDE_THREADS=off) the same job is a task of the main loop: the frame runs
// the tasks given before it, in the order they were given, just before it drains the
// main-thread queue, so what a task posts there is taken in in that same frame, as the
// answer of a quick thread would be. A long job comes in slices, one slice a turn, so
// that it never holds a frame for longer than one slice. Anything that waits for a job
// (a load the headless runner waits for, a store closing) runs the tasks itself instead
// of blocking, so a wait without threads never deadlocks.
//
// The runtime owns one (Runtime::workers()); the engine assembly decides at its making
// whether it has threads (EngineOptions::threads, by default from KERBSIDE_THREADS).
// Jobs and their tasks share their state, so a job may outlive its Workers; a task
// left when its Workers goes never runs.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kerbside {

class Log;

enum class Threads { On, Off };

class Workers {
  public:
    struct Queue;     // the tasks of a run without threads
    struct JobState;  // one job's progress, shared by its thread or task and its Job

    // Whether this build can start threads at all: the desktop and the threaded web build
    // can; the single-threaded web build cannot.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool kBuildHasThreads = false;
#else
    static constexpr bool kBuildHasThreads = true;
#endif
    // The threaded web build runs its threads from a worker pool of fixed size
    // (PTHREAD_POOL_SIZE at the link): work that spreads over helpers takes at most this
    // many besides the thread that asks, so the pool never runs dry.
    static constexpr unsigned kWebPoolHelpers = 4;
    // The environment variable a desktop run turns threads off with: "off" (or "0");
    // "on" (or "1", or unset) leaves them as the build has them.
    static constexpr const char* kEnvironmentVariable = "KERBSIDE_THREADS";

    // The build's answer, turned off by KERBSIDE_THREADS=off. Any other value than the
    // four above changes nothing and leaves a warning naming it in `warning`.
    static Threads fromEnvironment(std::string& warning);

    // Threads::On in a build that has none is taken as Off. `log` (optional, must outlive
    // this) hears of a job that throws.
    explicit Workers(Threads threads = kBuildHasThreads ? Threads::On : Threads::Off, Log* log = nullptr);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    bool threaded() const {
        return threaded_;
    }
    // The threads a piece of work may spread over, the one that asks included: 1 without
    // threads, 1 + kWebPoolHelpers in the threaded web build, `wanted` otherwise.
    unsigned spread(unsigned wanted) const;

    // One job. Destroying it waits for it (as wait() does), so that work that uses its
    // owner never outlives it.
    class Job {
      public:
        Job() = default;
        ~Job() { wait(); }
        Job(Job&&) noexcept = default;
        Job& operator=(Job&& other) noexcept;
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;

        // True for an empty job too.
        bool done() const;
        // Until the job is done: joins its thread, or (without threads) runs the tasks
        // given before it, and it, now. Returns at once for an empty job.
        void wait();
        // As wait(), but a thread is waited for only up to `limit`: false when it is still
        // running then. Tasks are always run to the end.
        bool waitFor(std::chrono::milliseconds limit);
        // Without threads: the job will not run; one that has run is not undone. With
        // threads it only lets go of the job (which finishes on its own).
        void cancel();
        explicit operator bool() const { return state_ != nullptr; }

      private:
        friend class Workers;
        std::shared_ptr<JobState> state_;
        std::shared_ptr<Queue> queue_;
    };

    // `work` on a thread of its own, or as a task of the main loop run to its end in its
    // turn. `what` names it in messages ("the parse of town-high.json").
    Job start(std::string what, std::function<void()> work);
    // Long work in slices: `slice` does one and returns false once nothing is left. On a
    // thread the slices follow one another; in the main loop each takes one turn, and the
    // next slice waits for the next frame.
    Job startSliced(std::string what, std::function<bool()> slice);
    // As startSliced, for work that needs no one to wait for it (it may outlive whoever
    // started it, so it must hold what it uses, and must not throw: nothing is left to
    // hear it): a detached thread, or a task.
    void detach(std::string what, std::function<bool()> slice);

    // The main loop's turn (Runtime::frame, just before the main-thread queue is drained):
    // one slice of every task given before the call, in order. Returns how many ran;
    // nothing is ever queued with threads.
    std::size_t runTasks();
    std::size_t pendingTasks() const;
    // True while a task is being run on this thread: work that would have been on a
    // thread of its own (an ad network's callback) then answers as from one.
    bool inTask() const;

  private:
    std::shared_ptr<JobState> launch(std::string what, std::function<bool()> slice, bool detached);

    bool threaded_;
    std::shared_ptr<Queue> queue_;
};

}  // namespace kerbside

#pragma once
// NetworkScheduler: the simulated networks' sense of time and of threads. Delayed
// answers wait for real (unscaled) time, because an ad network keeps loading while the
// game's clock crawls behind a pause window; work meant for another thread runs on a
// worker of its own, as a network library's callbacks do (without threads: as a task of
// the main loop, which answers the game as a thread would, through the main-thread
// queue). Shared by the networks and the units they hand out, so that a unit kept by an
// adapter outlives nothing it needs; the runtime's Workers is used only until shutdown().

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/workers.h"

namespace kerbside {

class NetworkScheduler {
  public:
    explicit NetworkScheduler(Workers& workers) : workers_(workers) {}
    ~NetworkScheduler();

    // Runs `work` once `now` has passed `due`, from runDue, on a worker when asked.
    void at(double due, bool onWorker, std::function<void()> work);
    void onWorker(std::function<void()> work);
    // Main thread, once a frame: the clock moves on to `now` and what is due runs.
    void runDue(double now);
    // The clock as of the last runDue; any thread.
    double now() const { return now_.load(); }
    // Blocks until every worker started so far has finished (without threads: runs them).
    void waitForWorkers();
    // Drops what is waiting and joins the workers; later work is refused.
    void shutdown();

  private:
    struct Timer {
        double due;
        bool onWorker;
        std::function<void()> work;
    };

    Workers& workers_;
    std::mutex mutex_;
    std::vector<Timer> timers_;
    std::vector<Workers::Job> running_;
    bool closed_ = false;
    std::atomic<double> now_{0};
};

}  // namespace kerbside

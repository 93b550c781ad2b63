/*
 * Holds delayed work in timers_ until runDue finds it due, and tracks worker jobs in running_ so
 * that they can be waited for. mutex_ guards both lists and closed_, but is released before due
 * work runs or a job is waited for, as either may schedule more.
 */
#include "ads/network/network_scheduler.h"

#include <algorithm>

namespace kerbside {

NetworkScheduler::~NetworkScheduler() {
    shutdown();
}

void NetworkScheduler::at(double due, bool onWorker, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (!closed_) timers_.push_back({due, onWorker, std::move(work)});
}

void NetworkScheduler::onWorker(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    // Finished jobs are dropped here so that the list does not grow with each callback.
    std::erase_if(running_, [](const Workers::Job& job) { return job.done(); });
    running_.push_back(workers_.start("an ad network's callback", std::move(work)));
}

void NetworkScheduler::runDue(double now) {
    // Stored before the work runs, so a delay it adds counts from this frame.
    now_.store(now);
    std::vector<Timer> due;
    {
        std::lock_guard lock(mutex_);
        // At now 10, timers due at 9.5 and 10 run and one due at 10.2 stays. Those that run keep
        // the order they were added in, not the order of their due times.
        auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                           [now](const Timer& t) { return t.due > now; });
        std::move(split, timers_.end(), std::back_inserter(due));
        timers_.erase(split, timers_.end());
    }
    for (Timer& timer : due) {
        if (timer.onWorker)
            onWorker(std::move(timer.work));
        else
            timer.work();
    }
}

void NetworkScheduler::waitForWorkers() {
    // Repeats because a job may start another while it is being waited for.
    for (;;) {
        std::vector<Workers::Job> running;
        {
            std::lock_guard lock(mutex_);
            running.swap(running_);
        }
        if (running.empty()) return;
        for (Workers::Job& job : running) job.wait();
    }
}

void NetworkScheduler::shutdown() {
    {
        std::lock_guard lock(mutex_);
        // Closing first means running jobs cannot add work, so the wait below comes to an end.
        closed_ = true;
        timers_.clear();
    }
    waitForWorkers();
}

}  // namespace kerbside

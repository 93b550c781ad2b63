/*
 * Gathers work from any thread under a mutex and runs it in batches on the thread that drains.
 */
#include "engine/core/dispatch.h"

namespace kerbside {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

std::size_t MainThreadQueue::drain(const std::function<void(const std::exception&)>& onError) {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets the work run unlocked, so a piece may itself post without
        // deadlock.
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            onError(e);
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace kerbside

#pragma once
// The main-thread queue: the only way work from another thread (HTTP, an ad network's
// events, analytics) reaches game code. Any thread may post; the runtime drains the
// queue at the start of every frame, on the main thread, in posting order.

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace kerbside {

class MainThreadQueue {
  public:
    void post(std::function<void()> work);
    // Runs what was posted before the call; work posted while draining waits a frame.
    // A piece of work that throws is reported to `onError` and the rest still runs.
    std::size_t drain(const std::function<void(const std::exception&)>& onError);
    std::size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace kerbside

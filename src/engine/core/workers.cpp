#include "engine/core/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/log.h"

namespace kerbside {

struct Workers::JobState {
    std::string what;
    std::function<bool()> slice;  // null once the job is done or cancelled
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    // Without threads: a slice of it is running now, and it was cancelled meanwhile.
    bool inSlice = false;
    bool cancelled = false;
    std::thread thread;  // with threads; touched by the job's owner only
};

// The tasks of a run without threads. Only the main thread queues and runs them; the
// mutex keeps a stray call from another thread from corrupting the list.
struct Workers::Queue {
    struct Entry {
        std::uint64_t turn = 0;  // the order given; a task's next slice takes a new one
        std::shared_ptr<JobState> job;
    };
    mutable std::mutex mutex;
    std::deque<Entry> tasks;
    std::uint64_t nextTurn = 0;
    std::atomic<int> running{0};  // slices on the stack now (a wait inside a task runs others)
    Log* log = nullptr;
};

namespace {

using JobState = Workers::JobState;
using Queue = Workers::Queue;

void markDone(JobState& job) {
    {
        std::lock_guard lock(job.mutex);
        job.done = true;
    }
    job.finished.notify_all();
}

// One slice of `job`; true when more remains. What it throws ends the job, with a line
// naming it on the log (when there is one).
bool runSlice(JobState& job, Log* log) {
    try {
        return job.slice();
    } catch (const std::exception& e) {
        if (log) log->error("background work failed: " + job.what + ": " + e.what());
    } catch (...) {
        if (log) log->error("background work failed: " + job.what);
    }
    return false;
}

// The first task, one slice of it, when it was given before `before`; false when there
// was none. A task with more to do goes to the back of the queue.
bool runNext(Queue& queue, std::uint64_t before) {
    Queue::Entry entry;
    Log* log = nullptr;
    {
        std::lock_guard lock(queue.mutex);
        if (queue.tasks.empty() || queue.tasks.front().turn >= before) return false;
        entry = std::move(queue.tasks.front());
        queue.tasks.pop_front();
        log = queue.log;
    }
    JobState& job = *entry.job;
    if (!job.slice) return true;  // cancelled while it waited
    job.inSlice = true;
    ++queue.running;
    const bool more = runSlice(job, log);
    --queue.running;
    job.inSlice = false;
    if (more && !job.cancelled) {
        std::lock_guard lock(queue.mutex);
        queue.tasks.push_back({queue.nextTurn++, std::move(entry.job)});
        return true;
    }
    job.slice = nullptr;
    markDone(job);
    return true;
}

}  // namespace

Threads Workers::fromEnvironment(std::string& warning) {
    const Threads built = kBuildHasThreads ? Threads::On : Threads::Off;
    const char* value = std::getenv(kEnvironmentVariable);
    if (value == nullptr) return built;
    const std::string_view text(value);
    if (text.empty() || text == "on" || text == "1") return built;
    if (text == "off" || text == "0") return Threads::Off;
    warning = std::string(kEnvironmentVariable) + "=\"" + std::string(text) +
              "\" is neither \"on\" nor \"off\"; threads stay as the build has them";
    return built;
}

Workers::Workers(Threads threads, Log* log)
    : threaded_(kBuildHasThreads && threads == Threads::On), queue_(std::make_shared<Queue>()) {
    queue_->log = log;
}

Workers::~Workers() {
    std::deque<Queue::Entry> left;
    {
        std::lock_guard lock(queue_->mutex);
        left.swap(queue_->tasks);
        queue_->log = nullptr;
    }
    // Never run: a wait for one of them returns at once.
    for (Queue::Entry& entry : left) {
        if (!entry.job->inSlice) entry.job->slice = nullptr;
        markDone(*entry.job);
    }
}

unsigned Workers::spread(unsigned wanted) const {
    if (!threaded_) return 1;
    wanted = std::max(1u, wanted);
#if defined(__EMSCRIPTEN__)
    return std::min(wanted, 1 + kWebPoolHelpers);
#else
    return wanted;
#endif
}

std::shared_ptr<JobState> Workers::launch(std::string what, std::function<bool()> slice, bool detached) {
    auto job = std::make_shared<JobState>();
    job->what = std::move(what);
    job->slice = std::move(slice);
    if (threaded_) {
        // The thread holds the job's state, not the Workers: it may outlive both. Detached
        // work may outlive the log too, so what it throws goes unlogged.
        job->thread = std::thread([job, log = detached ? nullptr : queue_->log] {
            while (runSlice(*job, log)) {
            }
            job->slice = nullptr;
            markDone(*job);
        });
        if (detached) job->thread.detach();
        return job;
    }
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.push_back({queue_->nextTurn++, job});
    return job;
}

Workers::Job Workers::start(std::string what, std::function<void()> work) {
    return startSliced(std::move(what), [work = std::move(work)] {
        work();
        return false;
    });
}

Workers::Job Workers::startSliced(std::string what, std::function<bool()> slice) {
    Job job;
    job.state_ = launch(std::move(what), std::move(slice), false);
    job.queue_ = queue_;
    return job;
}

void Workers::detach(std::string what, std::function<bool()> slice) {
    launch(std::move(what), std::move(slice), true);
}

std::size_t Workers::runTasks() {
    std::uint64_t before = 0;
    {
        std::lock_guard lock(queue_->mutex);
        before = queue_->nextTurn;
    }
    std::size_t ran = 0;
    while (runNext(*queue_, before)) ++ran;
    return ran;
}

std::size_t Workers::pendingTasks() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->tasks.size();
}

bool Workers::inTask() const {
    return queue_->running.load() > 0;
}

// ---- jobs -------------------------------------------------------------------

Workers::Job& Workers::Job::operator=(Job&& other) noexcept {
    if (this != &other) {
        wait();
        state_ = std::move(other.state_);
        queue_ = std::move(other.queue_);
    }
    return *this;
}

bool Workers::Job::done() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->done;
}

void Workers::Job::wait() {
    if (!state_) return;
    if (state_->thread.joinable()) {
        state_->thread.join();
        return;
    }
    while (!done() && queue_ && runNext(*queue_, UINT64_MAX)) {
    }
}

bool Workers::Job::waitFor(std::chrono::milliseconds limit) {
    if (!state_) return true;
    if (state_->thread.joinable()) {
        {
            std::unique_lock lock(state_->mutex);
            if (!state_->finished.wait_for(lock, limit, [this] { return state_->done; })) return false;
        }
        state_->thread.join();
        return true;
    }
    wait();
    return done();
}

void Workers::Job::cancel() {
    if (!state_) return;
    if (state_->thread.joinable()) {
        wait();
    } else if (!state_->done) {
        state_->cancelled = true;
        if (!state_->inSlice) state_->slice = nullptr;
        markDone(*state_);
    }
    state_.reset();
    queue_.reset();
}

}  // namespace kerbside

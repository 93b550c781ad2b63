/*
 * Tracks unfinished work in a locked map that the service and its tickets own jointly, so a ticket
 * that finishes after the service is gone still has a mutex to lock. begin() adds an entry,
 * finish() erases it and wakes the waiters, and waitForAll() returns true once the map is empty.
 */
#include "engine/core/background_work.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "engine/core/runtime.h"
#include "engine/core/workers.h"

namespace kerbside {

struct BackgroundWork::State {
    std::mutex mutex;
    std::condition_variable finished;
    std::map<std::uint64_t, std::string> running;  // by ticket, in the order begun
    std::uint64_t nextId = 1;
};

BackgroundWork::Ticket::Ticket(Ticket&& other) noexcept : state_(std::move(other.state_)), id_(other.id_) {}

BackgroundWork::Ticket& BackgroundWork::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The work held until now ends here; otherwise its entry would stay in the map and hold up
        // every wait.
        finish();
        state_ = std::move(other.state_);
        id_ = other.id_;
    }
    return *this;
}

void BackgroundWork::Ticket::finish() {
    // A default, moved-from or already finished ticket has no state, so finishing again does
    // nothing.
    if (!state_) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->running.erase(id_);
    }
    state_->finished.notify_all();
    state_.reset();
}

BackgroundWork::BackgroundWork() : state_(std::make_shared<State>()) {}

BackgroundWork::BackgroundWork(Runtime& runtime)
    : state_(std::make_shared<State>()), workers_(&runtime.workers()) {}

BackgroundWork::~BackgroundWork() = default;

BackgroundWork::Ticket BackgroundWork::begin(std::string what) {
    // Declared before the lock: if emplace throws, the mutex is released before the ticket's
    // destructor locks it.
    Ticket ticket;
    std::lock_guard lock(state_->mutex);
    ticket.state_ = state_;
    ticket.id_ = state_->nextId++;
    state_->running.emplace(ticket.id_, std::move(what));
    return ticket;
}

bool BackgroundWork::allFinished() const {
    std::lock_guard lock(state_->mutex);
    return state_->running.empty();
}

bool BackgroundWork::waitForAll(std::chrono::milliseconds patience) {
    // Tasks run with the mutex free, as finishing a ticket takes it. The patience counts only from
    // the wait below.
    if (workers_ && !workers_->threaded())
        while (!allFinished() && workers_->runTasks() > 0) {
        }
    std::unique_lock lock(state_->mutex);
    return state_->finished.wait_for(lock, patience, [this] { return state_->running.empty(); });
}

std::vector<std::string> BackgroundWork::running() const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> names;
    for (const auto& [id, what] : state_->running) names.push_back(what);
    return names;
}

}  // namespace kerbside

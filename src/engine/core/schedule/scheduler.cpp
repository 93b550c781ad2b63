/*
 * Runs delayed component operations and resumes waiting coroutines. Each piece of work is an entry
 * in a map plus a small due record in one of two queues, scaled or real time, that refers to the
 * entry by id. Cancelling erases just the entry; the due record stays queued and does nothing when
 * fire no longer finds its id, which is sound because ids are not reused. A sequence moves from
 * startSequence to a wait, through resumeAfter into the queue, and back through fire and resume
 * until endSequence destroys it.
 */
#include "engine/core/schedule/scheduler.h"

#include "engine/core/runtime.h"

namespace kerbside {

void WaitSeconds::await_suspend(TimedSequence::CoroutineHandle handle) const {
    handle.promise().scheduler->resumeAfter(handle, seconds, realtime);
}

Scheduler::Scheduler(Runtime& runtime) : runtime_(runtime) {}

// A waiting sequence's frame is owned through its entry, so it has to be destroyed here.
Scheduler::~Scheduler() {
    for (auto& [id, entry] : entries_) {
        if (entry.sequence) entry.sequence.destroy();
    }
}

void Scheduler::push(std::uint64_t entryId, double dueTime, bool realtime) {
    (realtime ? realtime_ : scaled_).push({dueTime, nextOrder_++, entryId});
}

void Scheduler::scheduleCall(Component& owner, const std::string& operation, double delay,
                             double repeatRate) {
    if (!owner.typeInfo().operation(operation)) {
        runtime_.log().error("ScheduledCall: " + owner.typeName() + " on " + owner.gameObject().path() +
                             " has no operation \"" + operation + "\"; nothing scheduled");
        return;
    }
    const std::uint64_t id = nextEntry_++;
    entries_[id] = Entry{owner.handle(), operation, {}, repeatRate, false};
    // A negative delay counts as 0: the call is due at once but still goes through the queue.
    push(id, runtime_.time().time() + std::max(0.0, delay), false);
}

void Scheduler::cancelCalls(const Component& owner, const std::string* operation) {
    const Component* target = &owner;
    std::erase_if(entries_, [&](const auto& item) {
        const Entry& e = item.second;
        // An empty operation marks a sequence's wait, which this leaves alone. A null operation
        // cancels all of the owner's calls.
        return !e.operation.empty() && e.owner.get() == target && (!operation || e.operation == *operation);
    });
}

bool Scheduler::isScheduled(const Component& owner, const std::string& operation) const {
    for (const auto& [id, e] : entries_) {
        if (!e.operation.empty() && e.operation == operation && e.owner.get() == &owner) return true;
    }
    return false;
}

void Scheduler::startSequence(Component& owner, TimedSequence sequence) {
    if (!sequence.valid()) return;
    // Released first, or the parameter's destructor would destroy the coroutine on return.
    auto handle = sequence.release();
    // Scheduler and owner must be set before the first resume, because a co_await inside it
    // reaches resumeAfter, which reads them from the promise.
    handle.promise().scheduler = this;
    handle.promise().owner = owner.handle();
    ++sequences_;
    handle.resume();  // runs to its first wait
    if (handle.done()) endSequence(handle);
}

void Scheduler::resumeAfter(TimedSequence::CoroutineHandle handle, double seconds, bool realtime) {
    const std::uint64_t id = nextEntry_++;
    entries_[id] = Entry{handle.promise().owner, {}, handle, -1, realtime};
    const double now = realtime ? runtime_.time().unscaledTime() : runtime_.time().time();
    push(id, now + std::max(0.0, seconds), realtime);
}

void Scheduler::endSequence(TimedSequence::CoroutineHandle handle) {
    auto& promise = handle.promise();
    // The promise lives in the coroutine frame, so the error is reported before the frame is
    // destroyed. The owner may be gone by now, hence the substitute name.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Component* owner = promise.owner.get();
            runtime_.log().error("TimedSequence of " +
                                 (owner ? owner->typeName() : std::string("a destroyed component")) +
                                 " stopped: " + e.what());
        } catch (...) {
            runtime_.log().error("TimedSequence stopped by an unknown error");
        }
    }
    handle.destroy();
    --sequences_;
}

void Scheduler::runDue() {
    // Only what was queued before this phase began runs now.
    const std::uint64_t limit = nextOrder_;
    runQueue(scaled_, runtime_.time().time(), limit);
    runQueue(realtime_, runtime_.time().unscaledTime(), limit);
}

void Scheduler::runQueue(DueQueue& queue, double now, std::uint64_t orderLimit) {
    // A little slack so that 120 frames of 1/60 s reach a 2 s deadline.
    constexpr double kSlack = 1e-9;
    std::vector<Due> later;
    while (!queue.empty() && queue.top().time <= now + kSlack) {
        const Due due = queue.top();
        queue.pop();
        // With a call due at 1.0, a repeat of 0.5 and the clock at 2.2, the call fires once; its
        // repeat at 1.5 gets an order past the limit and is held for the next phase. A late repeat
        // thus catches up one call per phase.
        if (due.order >= orderLimit) {
            later.push_back(due);
            continue;
        }
        fire(due.entry, due.time);
    }
    // Put back only after the loop, which would otherwise pop the same records forever.
    for (const Due& d : later) queue.push(d);
}

void Scheduler::fire(std::uint64_t entryId, double dueTime) {
    auto it = entries_.find(entryId);
    if (it == entries_.end()) return;  // cancelled
    Entry& entry = it->second;
    if (entry.sequence) {
        resume(entryId, entry);
        return;
    }
    Component* owner = entry.owner.get();
    if (!owner) {
        runtime_.log().log("ScheduledCall \"" + entry.operation + "\" dropped: its component is gone");
        entries_.erase(it);
        return;
    }
    // Copied because the erase below destroys the entry that holds the string.
    const std::string operation = entry.operation;
    // The repeat counts from the due time, not from now, so late frames add no drift. Rescheduling
    // or erasing comes before the call, so the operation can cancel its own repeats or schedule
    // itself again. A rate of 0 means once.
    if (entry.repeatRate > 0)
        push(entryId, dueTime + entry.repeatRate, false);
    else
        entries_.erase(it);
    callOperation(*owner, operation);
}

void Scheduler::resume(std::uint64_t entryId, Entry& entry) {
    auto handle = entry.sequence;
    const bool ownerAlive = static_cast<bool>(entry.owner);
    // Erased before resuming, since the next wait adds an entry of its own. The reference is dead
    // from here on, so the handle and the owner check were taken first.
    entries_.erase(entryId);
    if (!ownerAlive) {
        handle.destroy();  // ends with its owner
        --sequences_;
        return;
    }
    handle.resume();
    if (handle.done()) endSequence(handle);
}

void Scheduler::dropOrphans() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.owner) {
            ++it;
            continue;
        }
        if (e.sequence) {
            e.sequence.destroy();
            --sequences_;
        }
        // Due records of erased entries stay queued and are ignored when they come up.
        it = entries_.erase(it);
    }
}

std::size_t Scheduler::scheduledCallCount() const {
    std::size_t n = 0;
    for (const auto& [id, e] : entries_) n += e.operation.empty() ? 0 : 1;
    return n;
}

std::size_t Scheduler::runningSequenceCount() const {
    return sequences_;
}

}  // namespace kerbside

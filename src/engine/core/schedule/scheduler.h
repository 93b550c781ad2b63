#pragma once
// The scheduler: ScheduledCalls (a component operation called by its registered name
// after a delay, once or repeating) and the waits of TimedSequences. Both run in the
// frame's timer phase, in due order, in scaled time unless asked for real time. Work
// due during the phase (a wait of 0, a call scheduled with no delay) runs next frame.
// Everything here is bound to its component through a handle: when the component or
// its scene is gone, the call is dropped and the sequence ends.

#include <cstdint>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/schedule/timed_sequence.h"

namespace kerbside {

class Component;
class Runtime;

class Scheduler {
  public:
    explicit Scheduler(Runtime& runtime);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // repeatRate < 0: once. Unknown operation names are logged and not scheduled.
    void scheduleCall(Component& owner, const std::string& operation, double delay, double repeatRate = -1);
    void cancelCalls(const Component& owner, const std::string* operation);
    bool isScheduled(const Component& owner, const std::string& operation) const;

    void startSequence(Component& owner, TimedSequence sequence);

    // The frame's timer phase.
    void runDue();
    // After a scene unload: forget everything whose component is gone, silently.
    void dropOrphans();

    std::size_t scheduledCallCount() const;
    std::size_t runningSequenceCount() const;

    // Called by WaitSeconds.
    void resumeAfter(TimedSequence::CoroutineHandle handle, double seconds, bool realtime);

  private:
    struct Entry {
        Handle<Component> owner;
        std::string operation;                    // a ScheduledCall when non-empty
        TimedSequence::CoroutineHandle sequence;  // otherwise a sequence's wait
        double repeatRate = -1;
        bool realtime = false;
    };
    struct Due {
        double time;
        std::uint64_t order;
        std::uint64_t entry;
        bool operator>(const Due& o) const { return time != o.time ? time > o.time : order > o.order; }
    };
    using DueQueue = std::priority_queue<Due, std::vector<Due>, std::greater<Due>>;

    void push(std::uint64_t entryId, double dueTime, bool realtime);
    void runQueue(DueQueue& queue, double now, std::uint64_t orderLimit);
    void fire(std::uint64_t entryId, double dueTime);
    void resume(std::uint64_t entryId, Entry& entry);
    void endSequence(TimedSequence::CoroutineHandle handle);

    Runtime& runtime_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    DueQueue scaled_;
    DueQueue realtime_;
    std::uint64_t nextEntry_ = 1;
    std::uint64_t nextOrder_ = 1;
    std::size_t sequences_ = 0;
};

}  // namespace kerbside

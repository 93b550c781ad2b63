#pragma once
// BackgroundWork: the work on other threads whose answer the game waits for, such as the
// advert configuration fetch. Each piece holds a Ticket from begin() until it has posted
// its answer to the main-thread queue (or given up). The windowed game never waits on
// it: the frame goes on and the answer is taken in when it comes. A headless run waits
// for every piece before each frame, as it waits for a scene load's parse, so that the
// answer is taken in at the start of the first frame after the work began, however fast
// the machine is, and the run repeats exactly. A runtime service; any thread may finish
// a ticket, and a ticket may outlive the runtime.
//
// Work of this kind starts through the runtime's Workers (core/workers.h), holding its
// ticket inside the job: a thread where the run has them, a task of the main loop
// where it has none. A wait then runs the runtime's tasks before it waits for threads,
// so a run without threads never waits for work that only it can do.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {

class Runtime;
class Workers;

class BackgroundWork {
    struct State;

  public:
    // Finished when finish() is called or when it is destroyed, whichever comes first.
    class Ticket {
      public:
        Ticket() = default;
        ~Ticket() { finish(); }
        Ticket(Ticket&& other) noexcept;
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        void finish();

      private:
        friend class BackgroundWork;
        std::shared_ptr<State> state_;
        std::uint64_t id_ = 0;
    };

    BackgroundWork();
    // As a runtime service: a wait runs the runtime's tasks first.
    explicit BackgroundWork(Runtime& runtime);
    ~BackgroundWork();

    // `what` names the work for a message ("the advert configuration fetch").
    Ticket begin(std::string what);
    // Blocks until every piece begun so far has finished; false when `patience` ran out
    // first (running() then names what is still going). Without threads, the tasks of
    // the main loop are run (until none is left or every piece has finished) before it
    // waits for what runs on threads of its own.
    bool waitForAll(std::chrono::milliseconds patience);
    std::vector<std::string> running() const;

  private:
    bool allFinished() const;

    std::shared_ptr<State> state_;
    Workers* workers_ = nullptr;
};

}  // namespace kerbside

#pragma once
// The warnings and errors the game logs while one scenario step runs: printed under
// the step so that a tester sees why a call or a load went wrong, and read by the step
// itself when the engine reports a failure only through the log.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace kerbside {

class StepLog {
  public:
    // Listens to `log` until destroyed; `log` must outlive it.
    explicit StepLog(Log& log);
    ~StepLog();
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    // The warnings and errors since the last take(), which are then forgotten.
    std::vector<LogEntry> take();
    // The newest of them, or "" when there is none.
    std::string last() const;
    // The newest error, or "" when there is none.
    std::string lastError() const;

  private:
    class Sink;
    Log& log_;
    std::shared_ptr<Sink> sink_;
};

}  // namespace kerbside

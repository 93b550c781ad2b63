/*
 * Collects the log's warnings and errors through a sink that StepLog registers when built and
 * removes when destroyed. Entries gather under a mutex until take() empties the list; last() and
 * lastError() only look at it.
 */
#include "app/step_log.h"

#include <mutex>
#include <utility>

namespace kerbside {

class StepLog::Sink final : public LogSink {
  public:
    void write(LogLevel level, std::string_view text) override {
        if (level == LogLevel::Log) return;
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    }
    std::vector<LogEntry> take() {
        std::lock_guard lock(mutex_);
        // Copying out and emptying happen under one lock, so a line logged meanwhile lands in this
        // batch or the next.
        return std::exchange(lines_, {});
    }
    std::string last(bool errorsOnly) const {
        std::lock_guard lock(mutex_);
        for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
            if (!errorsOnly || it->level == LogLevel::Error) return it->text;
        return {};
    }

  private:
    mutable std::mutex mutex_;  // worker threads (scene parsing, HTTP) log too
    std::vector<LogEntry> lines_;
};

StepLog::StepLog(Log& log) : log_(log), sink_(std::make_shared<Sink>()) {
    log_.addSink(sink_);
}
StepLog::~StepLog() {
    log_.removeSink(sink_);
}
std::vector<LogEntry> StepLog::take() {
    return sink_->take();
}
std::string StepLog::last() const {
    return sink_->last(false);
}
std::string StepLog::lastError() const {
    return sink_->last(true);
}

}  // namespace kerbside

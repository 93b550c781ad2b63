/*
 * Records each line in a bounded in-memory ring and then hands it to the sinks. One mutex guards
 * the ring and the sink list, while the sinks themselves are called after it is released. The
 * console and file outputs are private sink classes that join the same list as sinks added from
 * outside.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include <spdlog/sinks/rotating_file_sink.h>

namespace kerbside {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "Log";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
    }
    return "Log";
}

namespace {

class ConsoleSink final : public LogSink {
  public:
    explicit ConsoleSink(LogLevel minimum) : minimum_(minimum) {}
    void write(LogLevel level, std::string_view text) override {
        // Relies on the enumerators being declared from least to most severe.
        if (level < minimum_) return;
        // Lengths are passed explicitly because a string_view need not end in a null character.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(logLevelName(level).size()),
                     logLevelName(level).data(), static_cast<int>(text.size()), text.data());
    }

  private:
    LogLevel minimum_;
};

class RotatingFileSink final : public LogSink {
  public:
    RotatingFileSink(const std::string& path, std::size_t maxBytes, std::size_t maxFiles)
        : sink_(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, maxFiles)) {
        sink_->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    }
    void write(LogLevel level, std::string_view text) override {
        // The message is built by hand, as no spdlog logger is involved. It only borrows `text`,
        // which must stay valid until log returns.
        spdlog::details::log_msg msg("kerbside", toSpd(level),
                                     spdlog::string_view_t(text.data(), text.size()));
        sink_->log(msg);
        // Errors are flushed at once, so they are not left in the buffer if the process dies soon
        // after.
        if (level == LogLevel::Error) sink_->flush();
    }

  private:
    static spdlog::level::level_enum toSpd(LogLevel level) {
        switch (level) {
            case LogLevel::Warning:
                return spdlog::level::warn;
            case LogLevel::Error:
                return spdlog::level::err;
            default:
                return spdlog::level::info;
        }
    }
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> sink_;
};

}  // namespace

Log::Log() = default;
Log::~Log() = default;

void Log::write(LogLevel level, std::string_view text) {
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(mutex_);
        // With a limit of 0 neither branch runs: nothing is captured, but the sinks still get the
        // line.
        if (capture_.size() < captureLimit_) {
            capture_.push_back({level, std::string(text)});
        } else if (captureLimit_ > 0) {
            // A full ring overwrites its oldest line. With a limit of 3, after A, B, C the line D
            // takes slot 0 and the start moves to 1, so captured() gives B, C, D.
            capture_[captureStart_] = {level, std::string(text)};
            captureStart_ = (captureStart_ + 1) % captureLimit_;
        }
        sinks = sinks_;
    }
    // Called on a copy of the list and outside the lock, so a sink may itself log or change the
    // sinks without deadlock. The copy also keeps a sink alive if it is removed meanwhile; that
    // sink can still receive this line.
    for (auto& sink : sinks) sink->write(level, text);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void Log::enableConsole(LogLevel minimum) {
    // Drops the earlier console sink, so a second call changes the minimum instead of printing
    // lines twice.
    disableConsole();
    console_ = std::make_shared<ConsoleSink>(minimum);
    addSink(console_);
}

void Log::disableConsole() {
    if (!console_) return;
    removeSink(console_);
    console_.reset();
}

void Log::enableFile(const std::string& path, std::size_t maxBytes, std::size_t maxFiles) {
    addSink(std::make_shared<RotatingFileSink>(path, maxBytes, maxFiles));
}

std::vector<LogEntry> Log::captured() const {
    std::lock_guard lock(mutex_);
    std::vector<LogEntry> out;
    out.reserve(capture_.size());
    // Until the ring is full the start is 0 and this is plain order. An empty capture never
    // reaches the modulo.
    for (std::size_t i = 0; i < capture_.size(); ++i)
        out.push_back(capture_[(captureStart_ + i) % capture_.size()]);
    return out;
}

bool Log::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

std::size_t Log::count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // Counts lines, not occurrences: a line holding the fragment twice counts once, and an empty
    // fragment matches every line.
    return static_cast<std::size_t>(std::count_if(capture_.begin(), capture_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

void Log::clearCapture() {
    std::lock_guard lock(mutex_);
    capture_.clear();
    captureStart_ = 0;
}

void Log::setCaptureLimit(std::size_t limit) {
    std::lock_guard lock(mutex_);
    capture_.clear();
    // The start index only has meaning for a ring filled under the old limit, so the lines and the
    // index are dropped along with it.
    captureStart_ = 0;
    captureLimit_ = limit;
}

}  // namespace kerbside

#pragma once
// The engine log: every diagnostic line of the engine and the game goes through one
// Log owned by the runtime. Lines have a level (Log, Warning, Error) and reach any
// number of sinks: the console, a rotating file, and an in-memory capture that tests
// and scenario scripts read back.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kerbside {

enum class LogLevel { Log, Warning, Error };

std::string_view logLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;
};

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// Thread-safe: worker threads (HTTP, ad networks) may log directly; everything else
// they do reaches the game through the main-thread queue.
class Log {
  public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void write(LogLevel level, std::string_view text);
    void log(std::string_view text) { write(LogLevel::Log, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }

    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    // Console sink writes to stderr; lines below `minimum` are left out.
    void enableConsole(LogLevel minimum = LogLevel::Log);
    void disableConsole();
    // Rotating file: at most `maxBytes` a file, `maxFiles` files kept.
    void enableFile(const std::string& path, std::size_t maxBytes = 1 << 20, std::size_t maxFiles = 3);

    // The in-memory capture is always on; it keeps the newest `captureLimit` lines.
    std::vector<LogEntry> captured() const;
    bool contains(std::string_view fragment) const;
    std::size_t count(std::string_view fragment) const;
    void clearCapture();
    void setCaptureLimit(std::size_t limit);

  private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    std::shared_ptr<LogSink> console_;
    std::vector<LogEntry> capture_;
    std::size_t captureStart_ = 0;  // ring start once the capture is full
    std::size_t captureLimit_ = 100000;
};

}  // namespace kerbside

#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kerbside {

class MainThreadQueue;
class Runtime;

struct AnalyticsEvent {
    std::string id;  // unique per install and event, so the collector can drop a repeat
    std::string name;
    std::vector<std::pair<std::string, std::string>> parameters;  // in the order given
    std::int64_t unixMillis = 0;
};

// The analytics client: named events with string parameters, buffered in an outbox and
// uploaded as one JSON batch (POST) to the configured collector. A runtime service:
// runtime.service<AnalyticsClient>().
//
// Uploads go through the platform's HttpExchange, one batch at a time, and their answers
// are taken in on the main thread; nothing waits on the network. An event
// leaves the outbox only when the collector has accepted the batch holding it, so events
// logged while offline are sent later, each once (a batch is retried after a failure, and
// every event carries an id the collector can use to drop a repeat). With an outbox file
// the outbox survives a restart; it holds at most `outboxLimit` events, dropping the
// oldest (with a warning) when full.
//
// The application key travels in a request header and is never written to the log; log
// lines show maskedKey(key) instead.
class AnalyticsClient {
  public:
    static constexpr std::size_t kDefaultOutboxLimit = 1000;
    static constexpr const char* kKeyHeader = "X-Analytics-Key";
    // The outbox file's name in the player's data directory.
    static constexpr const char* kOutboxFileName = "analytics-outbox.json";

    explicit AnalyticsClient(Runtime& runtime);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // "https://host[:port]/path", or plain http to this machine only (the key travels in
    // every request); refused (false, an error line) otherwise.
    bool setEndpoint(const std::string& url);
    // A key of the form 8-4-4-4-12 hexadecimal digits; refused otherwise.
    bool setApplicationKey(const std::string& key);
    bool hasApplicationKey() const;
    // Loads the events a previous run left in `file` and keeps the outbox there from now
    // on. A damaged file is moved aside (named in the error) and a fresh outbox starts.
    bool setOutboxFile(const std::filesystem::path& file);
    void setOutboxLimit(std::size_t limit);
    void setTimeout(std::chrono::milliseconds timeout);

    void logEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> parameters);
    // Uploads what the outbox holds now; returns at once.
    void sendNow();

    // Events not yet accepted by the collector.
    std::size_t pendingCount() const;
    std::vector<AnalyticsEvent> pendingEvents() const;
    // Blocks until the uploads asked for so far have been answered (tests, quitting). Call
    // it on the main thread between frames: it runs the main-thread queue while it waits,
    // since the answers come through it. Desktop only: the browser's main thread cannot
    // block, and its answers come between frames.
    void waitUntilIdle();

    // "****-...-abcd": the key's shape with only its last four characters.
    static std::string maskedKey(const std::string& key);

  private:
    struct State;

    // Held weakly by the answers on their way and the retry's frame hook.
    std::shared_ptr<State> state_;
    MainThreadQueue& answers_;
};

}  // namespace kerbside

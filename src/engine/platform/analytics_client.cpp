#include "engine/platform/analytics_client.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_set>

#include <httplib.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics_outbox.h"
#include "engine/platform/guid_text.h"
#include "engine/platform/http_endpoint.h"
#include "engine/platform/service_files.h"
#include "engine/platform/web_address.h"

namespace kerbside {

namespace {

// One upload carries at most this many events; a longer outbox goes in several.
constexpr std::size_t kBatchLimit = 100;
// After a failed upload the worker tries again by itself, waiting longer each time.
constexpr std::chrono::seconds kFirstRetry{30};
constexpr std::chrono::seconds kLongestRetry{600};

std::string newInstallId() {
    std::random_device device;
    std::uniform_int_distribution<std::uint64_t> any;
    const std::uint64_t value = any(device);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::int64_t nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// For log lines: the address without its query, which may carry a token of its own.
std::string shown(const HttpEndpoint& endpoint) {
    return endpoint.origin + endpoint.path.substr(0, endpoint.path.find('?'));
}

// The collector will never take such a batch: sending it again would block the outbox.
bool rejectedForGood(int status) {
    return status == 400 || status == 413 || status == 422;
}

}  // namespace

struct AnalyticsClient::State {
    explicit State(Log& sink) : log(sink) {}

    Log& log;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;

    std::optional<HttpEndpoint> endpoint;
    std::string key;
    std::filesystem::path outboxFile;
    std::size_t outboxLimit = kDefaultOutboxLimit;
    std::chrono::milliseconds timeout{5000};
    Outbox outbox;
    bool overflowReported = false;

    std::uint64_t asked = 0;    // uploads asked for
    std::uint64_t handled = 0;  // of them, finished by the worker
    bool failing = false;
    std::chrono::seconds retryDelay = kFirstRetry;
    std::chrono::steady_clock::time_point retryAt{};
    bool stopping = false;

    void rewriteLocked() {
        if (outboxFile.empty()) return;
        if (std::string error = replaceServiceFile(outboxFile, outboxText(outbox)); !error.empty()) {
            log.error("analytics: " + error + "; the outbox is kept in memory for this run");
        }
    }

    void appendLocked(const AnalyticsEvent& event) {
        if (outboxFile.empty()) return;
        if (std::string error = appendToServiceFile(outboxFile, outboxLine(event)); !error.empty()) {
            log.error("analytics: " + error + "; the event is kept in memory for this run");
        }
    }

    void askLocked() {
        ++asked;
        wake.notify_all();
    }

    bool readyLocked() const { return endpoint && !key.empty(); }
};

namespace {

struct UploadResult {
    bool accepted = false;
    bool dropBatch = false;
    std::string problem;
};

UploadResult upload(const HttpEndpoint& endpoint, const std::string& key, std::chrono::milliseconds timeout,
                    const std::string& body) {
    httplib::Client client(endpoint.origin);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
#endif
    const httplib::Headers headers = {{AnalyticsClient::kKeyHeader, key}};
    httplib::Result result = client.Post(endpoint.path.c_str(), headers, body, "application/json");
    UploadResult out;
    if (!result) {
        out.problem = "no answer from " + endpoint.origin + " (" + httplib::to_string(result.error()) + ")";
        return out;
    }
    if (result->status >= 200 && result->status < 300) {
        out.accepted = true;
        return out;
    }
    out.dropBatch = rejectedForGood(result->status);
    out.problem = shown(endpoint) + " answered " + std::to_string(result->status);
    return out;
}

}  // namespace

AnalyticsClient::AnalyticsClient(Runtime& runtime) : state_(std::make_shared<State>(runtime.log())) {
    state_->outbox.install = newInstallId();
    worker_ = std::thread([state = state_] { workerLoop(*state); });
}

AnalyticsClient::~AnalyticsClient() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    worker_.join();
}

bool AnalyticsClient::setEndpoint(const std::string& url) {
    std::string problem;
    std::optional<HttpEndpoint> endpoint = parseHttpEndpoint(url, problem);
    if (endpoint && !endpoint->secure && !endpoint->local())
        problem = "the application key would cross the network unencrypted; use https";
    if (!endpoint || !problem.empty()) {
        state_->log.error("analytics: the collector address \"" + printableAddress(url) +
                          "\" is refused: " + problem);
        return false;
    }
    std::lock_guard lock(state_->mutex);
    state_->endpoint = std::move(endpoint);
    state_->failing = false;
    state_->retryDelay = kFirstRetry;
    state_->log.log("analytics: events go to " + shown(*state_->endpoint));
    if (!state_->outbox.events.empty()) state_->askLocked();
    return true;
}

bool AnalyticsClient::setApplicationKey(const std::string& key) {
    if (!isGuidText(key)) {
        state_->log.error("analytics: the application key " + maskedKey(key) +
                          " is refused: it is not of the form 8-4-4-4-12 hexadecimal digits");
        return false;
    }
    std::lock_guard lock(state_->mutex);
    state_->key = key;
    state_->log.log("analytics: application key " + maskedKey(key));
    if (!state_->outbox.events.empty()) state_->askLocked();
    return true;
}

bool AnalyticsClient::hasApplicationKey() const {
    std::lock_guard lock(state_->mutex);
    return !state_->key.empty();
}

bool AnalyticsClient::setOutboxFile(const std::filesystem::path& file) {
    FileRead read = readServiceFile(file);
    if (!read.error.empty()) {
        state_->log.error("analytics: " + read.error + "; the outbox stays in memory");
        return false;
    }
    Outbox loaded;
    if (read.text) {
        std::vector<std::string> problems;
        const bool headerRead = readOutbox(*read.text, loaded, problems);
        if (!problems.empty()) {
            // The file is kept as it was; the events that could be read go on in a new one.
            std::string why = problems.front();
            if (problems.size() > 1) why += " (and " + std::to_string(problems.size() - 1) + " more lines)";
            bool moved = false;
            state_->log.error("analytics: " + setAsideUnusable(file, why, moved));
            if (!moved) return false;
        }
        if (!headerRead) loaded = {};
    }

    std::lock_guard lock(state_->mutex);
    Outbox& outbox = state_->outbox;
    if (!loaded.install.empty()) {
        // The file's events are older than this run's, which keep their ids.
        for (AnalyticsEvent& event : outbox.events) loaded.events.push_back(std::move(event));
        outbox.install = loaded.install;
        outbox.next = std::max(loaded.next, outbox.next);
        outbox.events = std::move(loaded.events);
    }
    while (outbox.events.size() > state_->outboxLimit) outbox.events.pop_front();
    state_->outboxFile = file;
    state_->rewriteLocked();
    if (!outbox.events.empty()) {
        state_->log.log("analytics: " + std::to_string(outbox.events.size()) + " events waiting in " +
                        file.string());
        if (state_->readyLocked()) state_->askLocked();
    }
    return true;
}

void AnalyticsClient::setOutboxLimit(std::size_t limit) {
    std::lock_guard lock(state_->mutex);
    state_->outboxLimit = std::max<std::size_t>(limit, 1);
    if (state_->outbox.events.size() <= state_->outboxLimit) return;
    while (state_->outbox.events.size() > state_->outboxLimit) state_->outbox.events.pop_front();
    state_->rewriteLocked();
}

void AnalyticsClient::setTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(state_->mutex);
    state_->timeout = std::max(timeout, std::chrono::milliseconds(1));
}

void AnalyticsClient::logEvent(const std::string& name,
                               std::vector<std::pair<std::string, std::string>> parameters) {
    std::lock_guard lock(state_->mutex);
    Outbox& outbox = state_->outbox;
    AnalyticsEvent event;
    event.id = outbox.install + "-" + std::to_string(outbox.next++);
    event.name = name;
    event.parameters = std::move(parameters);
    event.unixMillis = nowMillis();
    outbox.events.push_back(std::move(event));
    if (outbox.events.size() <= state_->outboxLimit) {
        state_->appendLocked(outbox.events.back());
        return;
    }
    // A tenth goes at once, so that a long time offline rewrites the file once per tenth
    // of the limit rather than for every event.
    const std::size_t drop = std::max<std::size_t>(1, state_->outboxLimit / 10);
    outbox.events.erase(outbox.events.begin(), outbox.events.begin() + static_cast<std::ptrdiff_t>(drop));
    if (!state_->overflowReported) {
        state_->log.warning("analytics: the outbox is full (" + std::to_string(state_->outboxLimit) +
                            " events); the oldest are dropped until the collector can be reached");
        state_->overflowReported = true;
    }
    state_->rewriteLocked();
}

void AnalyticsClient::sendNow() {
    std::lock_guard lock(state_->mutex);
    state_->askLocked();
}

std::size_t AnalyticsClient::pendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->outbox.events.size();
}

std::vector<AnalyticsEvent> AnalyticsClient::pendingEvents() const {
    std::lock_guard lock(state_->mutex);
    return {state_->outbox.events.begin(), state_->outbox.events.end()};
}

void AnalyticsClient::waitUntilIdle() {
    std::unique_lock lock(state_->mutex);
    const std::uint64_t target = state_->asked;
    state_->idle.wait(lock, [&] { return state_->stopping || state_->handled >= target; });
}

std::string AnalyticsClient::maskedKey(const std::string& key) {
    // A short text would be given away by its last four characters.
    constexpr std::size_t kShown = 4;
    constexpr std::size_t kShownFrom = 16;
    std::string masked = key;
    const std::size_t hidden = key.size() >= kShownFrom ? key.size() - kShown : key.size();
    for (std::size_t i = 0; i < hidden; ++i) {
        if (masked[i] != '-') masked[i] = '*';
    }
    return masked.empty() ? "(none)" : masked;
}

void AnalyticsClient::workerLoop(State& state) {
    std::unique_lock lock(state.mutex);
    while (!state.stopping) {
        const bool due = state.handled < state.asked;
        if (!due) {
            if (state.failing && !state.outbox.events.empty()) {
                if (state.wake.wait_until(lock, state.retryAt) == std::cv_status::timeout && !state.stopping)
                    state.askLocked();
            } else {
                state.wake.wait(lock);
            }
            continue;
        }
        const std::uint64_t target = state.asked;
        if (!state.readyLocked() || state.outbox.events.empty()) {
            state.handled = target;
            state.idle.notify_all();
            continue;
        }
        const std::size_t count = std::min(kBatchLimit, state.outbox.events.size());
        const std::vector<AnalyticsEvent> batch(state.outbox.events.begin(),
                                                state.outbox.events.begin() + count);
        const HttpEndpoint endpoint = *state.endpoint;
        const std::string key = state.key;
        const std::chrono::milliseconds timeout = state.timeout;
        const std::string body = uploadBody(state.outbox.install, batch);

        lock.unlock();
        const UploadResult result = upload(endpoint, key, timeout, body);
        lock.lock();

        if (result.accepted || result.dropBatch) {
            std::unordered_set<std::string> sent;
            for (const AnalyticsEvent& event : batch) sent.insert(event.id);
            std::erase_if(state.outbox.events,
                          [&](const AnalyticsEvent& e) { return sent.count(e.id) != 0; });
            if (state.outbox.events.size() < state.outboxLimit) state.overflowReported = false;
            state.rewriteLocked();
        }
        if (result.accepted) {
            if (state.failing) state.log.log("analytics: the collector is reachable again");
            state.failing = false;
            state.retryDelay = kFirstRetry;
        } else if (result.dropBatch) {
            state.log.error("analytics: " + result.problem + "; " + std::to_string(batch.size()) +
                            " events it will never take were dropped");
        }
        // More than one batch waiting: keep going before calling the request done.
        if ((result.accepted || result.dropBatch) && !state.outbox.events.empty()) continue;
        if (!result.accepted && !result.dropBatch) {
            if (!state.failing) {
                state.log.warning("analytics: " + result.problem + "; " +
                                  std::to_string(state.outbox.events.size()) + " events wait in the outbox");
            }
            state.failing = true;
            state.retryAt = std::chrono::steady_clock::now() + state.retryDelay;
            state.retryDelay = std::min(state.retryDelay * 2, kLongestRetry);
        }
        state.handled = target;
        state.idle.notify_all();
    }
    state.idle.notify_all();
}

}  // namespace kerbside

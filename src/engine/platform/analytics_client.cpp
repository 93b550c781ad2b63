#include "engine/platform/analytics_client.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <random>
#include <unordered_set>

#include "engine/core/background_work.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/analytics_outbox.h"
#include "engine/platform/guid_text.h"
#include "engine/platform/http_endpoint.h"
#include "engine/platform/http_exchange.h"
#include "engine/platform/service_files.h"
#include "engine/platform/web_address.h"

namespace kerbside {

namespace {

// One upload carries at most this many events; a longer outbox goes in several.
constexpr std::size_t kBatchLimit = 100;
// The collector's answer is not read; this only bounds what a misbehaving one makes us hold.
constexpr std::size_t kLongestAnswer = 1024 * 1024;
// After a failed upload the client tries again by itself, waiting longer each time.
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
    State(Log& sink, HttpExchange& exchange) : log(sink), http(exchange) {}

    Log& log;
    HttpExchange& http;
    std::mutex mutex;
    // One ticket per upload, finished once its answer is queued: waitUntilIdle waits on it.
    BackgroundWork uploads;
    std::weak_ptr<State> self;

    std::optional<HttpEndpoint> endpoint;
    std::string key;
    std::filesystem::path outboxFile;
    std::size_t outboxLimit = kDefaultOutboxLimit;
    std::chrono::milliseconds timeout{5000};
    Outbox outbox;
    bool overflowReported = false;

    std::uint64_t asked = 0;    // uploads asked for
    std::uint64_t handled = 0;  // of them, finished
    bool uploading = false;     // a batch is on its way
    std::uint64_t target = 0;   // what the batch on its way answers for
    bool failing = false;
    std::chrono::seconds retryDelay = kFirstRetry;
    std::chrono::steady_clock::time_point retryAt{};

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
        uploadLocked();
    }

    bool readyLocked() const { return endpoint && !key.empty(); }

    // Sends the next batch when one is due and none is on its way.
    void uploadLocked();
    void answeredLocked(const std::vector<AnalyticsEvent>& batch, const HttpEndpoint& sentTo,
                        const HttpAnswer& answer);
};

namespace {

struct UploadResult {
    bool accepted = false;
    bool dropBatch = false;
    std::string problem;
};

UploadResult uploadResult(const HttpEndpoint& endpoint, const HttpAnswer& answer) {
    UploadResult out;
    if (answer.failure != HttpFailure::None) {
        out.problem = "no answer from " + endpoint.origin + " (" + answer.error + ")";
        return out;
    }
    if (answer.status >= 200 && answer.status < 300) {
        out.accepted = true;
        return out;
    }
    out.dropBatch = rejectedForGood(answer.status);
    out.problem = shown(endpoint) + " answered " + std::to_string(answer.status);
    return out;
}

}  // namespace

void AnalyticsClient::State::uploadLocked() {
    if (uploading || handled >= asked) return;
    if (!readyLocked() || outbox.events.empty()) {
        handled = asked;
        return;
    }
    target = asked;
    const std::size_t count = std::min(kBatchLimit, outbox.events.size());
    std::vector<AnalyticsEvent> batch(outbox.events.begin(), outbox.events.begin() + count);
    HttpRequest request;
    request.method = "POST";
    request.origin = endpoint->origin;
    request.path = endpoint->path;
    request.headers = {{AnalyticsClient::kKeyHeader, key}, {"Content-Type", "application/json"}};
    request.body = uploadBody(outbox.install, batch);
    request.timeout = timeout;
    request.maxAnswerBytes = kLongestAnswer;
    uploading = true;
    http.send(
        std::move(request),
        [weak = self, batch = std::move(batch), sentTo = *endpoint](const HttpAnswer& answer) {
            const std::shared_ptr<State> state = weak.lock();
            if (!state) return;  // the client is gone
            std::lock_guard lock(state->mutex);
            state->answeredLocked(batch, sentTo, answer);
        },
        uploads.begin("an analytics upload"));
}

void AnalyticsClient::State::answeredLocked(const std::vector<AnalyticsEvent>& batch,
                                            const HttpEndpoint& sentTo, const HttpAnswer& answer) {
    uploading = false;
    const UploadResult result = uploadResult(sentTo, answer);
    if (result.accepted || result.dropBatch) {
        std::unordered_set<std::string> sent;
        for (const AnalyticsEvent& event : batch) sent.insert(event.id);
        std::erase_if(outbox.events, [&](const AnalyticsEvent& e) { return sent.count(e.id) != 0; });
        if (outbox.events.size() < outboxLimit) overflowReported = false;
        rewriteLocked();
    }
    if (result.accepted) {
        if (failing) log.log("analytics: the collector is reachable again");
        failing = false;
        retryDelay = kFirstRetry;
    } else if (result.dropBatch) {
        log.error("analytics: " + result.problem + "; " + std::to_string(batch.size()) +
                  " events it will never take were dropped");
    }
    // More than one batch waiting: keep going before calling the request done.
    if ((result.accepted || result.dropBatch) && !outbox.events.empty()) {
        uploadLocked();
        return;
    }
    if (!result.accepted && !result.dropBatch) {
        if (!failing) {
            log.warning("analytics: " + result.problem + "; " + std::to_string(outbox.events.size()) +
                        " events wait in the outbox");
        }
        failing = true;
        retryAt = std::chrono::steady_clock::now() + retryDelay;
        retryDelay = std::min(retryDelay * 2, kLongestRetry);
    }
    handled = target;
    uploadLocked();  // what was asked for while this batch was on its way
}

AnalyticsClient::AnalyticsClient(Runtime& runtime)
    : state_(std::make_shared<State>(runtime.log(), runtime.service<HttpExchange>())),
      answers_(runtime.mainThread()) {
    state_->self = state_;
    state_->outbox.install = newInstallId();
    // After a failure the outbox is tried again by itself, looked at once a frame.
    runtime.addEndOfFrameHook([weak = std::weak_ptr<State>(state_)] {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) return;
        std::lock_guard lock(state->mutex);
        if (state->failing && !state->uploading && state->handled >= state->asked &&
            !state->outbox.events.empty() && std::chrono::steady_clock::now() >= state->retryAt)
            state->askLocked();
    });
}

// An upload on its way is left to the exchange; its answer finds the client gone.
AnalyticsClient::~AnalyticsClient() = default;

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
    std::uint64_t target = 0;
    {
        std::lock_guard lock(state_->mutex);
        target = state_->asked;
    }
    for (;;) {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->handled >= target) return;
        }
        // The answers come through the main-thread queue, as they would at a frame's start.
        state_->uploads.waitForAll(std::chrono::minutes(1));
        answers_.drain([this](const std::exception& e) {
            state_->log.error(std::string("main-thread work failed: ") + e.what());
        });
    }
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

}  // namespace kerbside

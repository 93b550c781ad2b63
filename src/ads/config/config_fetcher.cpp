#include "ads/config/config_fetcher.h"

#include <httplib.h>

#include <condition_variable>

#include "ads/config/config_cache.h"
#include "ads/config/config_parser.h"
#include "engine/core/background_work.h"
#include "engine/core/runtime.h"

namespace kerbside {

// Shared with the worker: lets the destructor cut a fetch short.
struct ConfigFetcher::Cancel {
    std::mutex mutex;
    bool cancelled = false;
    httplib::Client* client = nullptr;
};

namespace {

using Clock = std::chrono::steady_clock;

struct Download {
    std::string body;
    std::optional<ConfigProblem> problem;
    std::string error;
};

// The client's own time-outs bound each wait for data, so a server that sends its headers
// a byte a second would never trip them. This cuts the connection at the deadline of the
// whole exchange, whatever is being read then. The client takes a stop only once its
// request is in flight, so one asked for just before that is asked for again.
class ExchangeDeadline {
  public:
    ExchangeDeadline(httplib::Client& client, Clock::time_point deadline)
        : watchdog_([this, &client, deadline] {
              std::unique_lock lock(mutex_);
              if (over_.wait_until(lock, deadline, [this] { return finished_; })) return;
              while (!finished_) {
                  lock.unlock();
                  client.stop();
                  lock.lock();
                  over_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; });
              }
          }) {}
    ~ExchangeDeadline() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        over_.notify_all();
        watchdog_.join();
    }
    ExchangeDeadline(const ExchangeDeadline&) = delete;
    ExchangeDeadline& operator=(const ExchangeDeadline&) = delete;

  private:
    std::mutex mutex_;
    std::condition_variable over_;
    bool finished_ = false;
    std::thread watchdog_;  // last, so that it starts once the rest exists
};

Download download(httplib::Client& client, const ConfigAddress& address, std::chrono::milliseconds timeout) {
    Download result;
    const auto deadline = Clock::now() + timeout;
    const ExchangeDeadline cutOff(client, deadline);
    int status = 0;
    auto res = client.Get(
        address.path, httplib::Headers{{"Accept", "application/json"}},
        [&](const httplib::Response& response) {
            status = response.status;
            if (status != 200) return false;
            if (response.has_header("Content-Length")) {
                const std::string length = response.get_header_value("Content-Length");
                const bool digits =
                    !length.empty() && length.find_first_not_of("0123456789") == std::string::npos;
                if (digits && (length.size() > 9 || std::stoull(length) > kMaxConfigBytes)) {
                    result.problem = ConfigProblem::TooLarge;
                    result.error = "the server announced " + length + " bytes, more than the " +
                                   std::to_string(kMaxConfigBytes) + " allowed";
                    return false;
                }
            }
            return true;
        },
        [&](const char* data, std::size_t length) {
            if (result.body.size() + length > kMaxConfigBytes) {
                result.problem = ConfigProblem::TooLarge;
                result.error =
                    "the answer is longer than the " + std::to_string(kMaxConfigBytes) + " bytes allowed";
                return false;
            }
            if (Clock::now() > deadline) {
                result.problem = ConfigProblem::Timeout;
                result.error = "no complete answer within " + std::to_string(timeout.count()) + " ms";
                return false;
            }
            result.body.append(data, length);
            return true;
        });
    if (result.problem) return result;
    if (status != 0 && status != 200) {
        result.problem = ConfigProblem::Unreachable;
        result.error = "the server answered HTTP " + std::to_string(status);
    } else if (!res) {
        const bool late = Clock::now() >= deadline;
        result.problem = late ? ConfigProblem::Timeout : ConfigProblem::Unreachable;
        result.error = late ? "no complete answer within " + std::to_string(timeout.count()) + " ms"
                            : "cannot get it: " + httplib::to_string(res.error());
    }
    return result;
}

}  // namespace

std::optional<AdsConfig> loadKeptConfig(const std::filesystem::path& cacheDir, std::string& error) {
    const ConfigCache cache(cacheDir);
    auto text = cache.load(error);
    if (!text) return std::nullopt;
    ConfigParse parsed = parseAdsConfig(*text);
    if (!parsed.config) error = cache.path().string() + ": " + parsed.error;
    return std::move(parsed.config);
}

ConfigFetcher::~ConfigFetcher() {
    if (cancel_) {
        std::lock_guard lock(cancel_->mutex);
        cancel_->cancelled = true;
        if (cancel_->client) cancel_->client->stop();
    }
    if (worker_.joinable()) worker_.join();
}

bool ConfigFetcher::start(const ConfigAddress& address, std::chrono::milliseconds timeout,
                          std::filesystem::path cacheDir, std::function<void(ConfigOutcome)> done) {
    if (busy_) return false;
    if (worker_.joinable()) worker_.join();  // the last one has finished: busy_ is clear
    busy_ = true;
    cancel_ = std::make_shared<Cancel>();
    // A headless run waits for this before its next frame, so the answer comes at a fixed
    // point of the run.
    BackgroundWork::Ticket ticket =
        runtime_.service<BackgroundWork>().begin("the advert configuration fetch from " + address.text());
    worker_ = std::thread(&ConfigFetcher::run, this, address, timeout, std::move(cacheDir), std::move(done),
                          std::move(ticket));
    return true;
}

void ConfigFetcher::run(ConfigAddress address, std::chrono::milliseconds timeout,
                        std::filesystem::path cacheDir, std::function<void(ConfigOutcome)> done,
                        BackgroundWork::Ticket ticket) {
    ConfigOutcome outcome;
    {
        httplib::Client client(address.origin());
        client.set_connection_timeout(timeout);
        client.set_read_timeout(timeout);
        client.set_write_timeout(timeout);
        client.set_follow_location(false);  // a redirect could lead away from "/config"
        client.enable_server_certificate_verification(true);
        {
            std::lock_guard lock(cancel_->mutex);
            if (!cancel_->cancelled) cancel_->client = &client;
        }
        Download got;
        if (cancel_->client) got = download(client, address, timeout);
        {
            std::lock_guard lock(cancel_->mutex);
            cancel_->client = nullptr;
            if (cancel_->cancelled) return;  // the facade is going away: nobody to tell
        }
        if (!got.problem) {
            ConfigParse parsed = parseAdsConfig(got.body);
            if (parsed.config) {
                outcome.fetched = std::move(parsed.config);
                outcome.saveError = ConfigCache(cacheDir).save(got.body);
            } else {
                got.problem = parsed.problem;
                got.error = parsed.error;
            }
        }
        if (got.problem) {
            outcome.problem = *got.problem;
            outcome.error = got.error;
            outcome.kept = loadKeptConfig(cacheDir, outcome.keptError);
        }
    }
    // Clear before the post, so that whatever the outcome leads to can start the next
    // fetch; that start joins this thread first, so this outcome is queued before its.
    busy_ = false;
    runtime_.mainThread().post(
        [done = std::move(done), outcome = std::move(outcome)]() mutable { done(std::move(outcome)); });
    ticket.finish();  // only now: the answer is in the queue for the next frame
}

}  // namespace kerbside

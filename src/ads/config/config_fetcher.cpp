/*
 * Runs one configuration fetch at a time and turns its answer into a ConfigOutcome. start() sends
 * the request; the answer goes through downloaded(), which sorts transport failures from a usable
 * body, and then outcomeOf(), which parses the body and either saves it or falls back to the kept
 * copy. The busy flag is set before sending and cleared before the caller is told.
 */
#include "ads/config/config_fetcher.h"

#include "ads/config/config_cache.h"
#include "ads/config/config_parser.h"
#include "engine/core/background_work.h"
#include "engine/core/runtime.h"
#include "engine/platform/http_exchange.h"

namespace kerbside {

namespace {

// With `problem` empty, `body` is ready to parse; otherwise `error` says what went wrong.
struct Download {
    std::string body;
    std::optional<ConfigProblem> problem;
    std::string error;
};

// What the exchange brought, in the configuration's terms.
Download downloaded(HttpAnswer answer) {
    Download result;
    switch (answer.failure) {
        case HttpFailure::None:
            break;
        case HttpFailure::Timeout:
            result.problem = ConfigProblem::Timeout;
            result.error = std::move(answer.error);
            return result;
        case HttpFailure::TooLarge:
            result.problem = ConfigProblem::TooLarge;
            result.error = std::move(answer.error);
            return result;
        case HttpFailure::Refused:
        case HttpFailure::NoAnswer:
            result.problem = ConfigProblem::Unreachable;
            result.error = "cannot get it: " + answer.error;
            return result;
    }
    // Only 200 promises a configuration in the body; a 404 page or an empty 204 ends here.
    if (answer.status != 200) {
        result.problem = ConfigProblem::Unreachable;
        result.error = "the server answered HTTP " + std::to_string(answer.status);
        return result;
    }
    result.body = std::move(answer.body);
    return result;
}

ConfigOutcome outcomeOf(Download got, const std::filesystem::path& cacheDir) {
    ConfigOutcome outcome;
    if (!got.problem) {
        ConfigParse parsed = parseAdsConfig(got.body);
        if (parsed.config) {
            outcome.fetched = std::move(parsed.config);
            // Saved only after parsing succeeded, and as the server's own text, so a bad answer
            // never replaces a good copy. A failed save is only noted: the fetched configuration
            // still counts.
            outcome.saveError = ConfigCache(cacheDir).save(got.body);
        } else {
            // A refused body joins the failed downloads, so both take the kept copy below.
            got.problem = parsed.problem;
            got.error = parsed.error;
        }
    }
    if (got.problem) {
        outcome.problem = *got.problem;
        outcome.error = got.error;
        outcome.kept = loadKeptConfig(cacheDir, outcome.keptError);
    }
    return outcome;
}

}  // namespace

std::optional<AdsConfig> loadKeptConfig(const std::filesystem::path& cacheDir, std::string& error) {
    const ConfigCache cache(cacheDir);
    auto text = cache.load(error);
    if (!text) return std::nullopt;
    ConfigParse parsed = parseAdsConfig(*text);
    // The kept text passes the same parser as a fetched one, since the file may have been changed
    // or the format may differ.
    if (!parsed.config) error = cache.path().string() + ": " + parsed.error;
    return std::move(parsed.config);
}

bool ConfigFetcher::start(const ConfigAddress& address, std::chrono::milliseconds timeout,
                          std::filesystem::path cacheDir, std::function<void(ConfigOutcome)> done) {
    if (busy_) return false;
    busy_ = true;
    HttpRequest request;
    request.origin = address.origin();
    request.path = address.path;
    request.headers = {{"Accept", "application/json"}};
    request.timeout = timeout;
    request.maxAnswerBytes = kMaxConfigBytes;
    // A headless run waits for this before its next frame, so the answer comes at a fixed
    // point of the run.
    BackgroundWork::Ticket ticket =
        runtime_.service<BackgroundWork>().begin("the advert configuration fetch from " + address.text());
    runtime_.service<HttpExchange>().send(
        std::move(request),
        [self = std::weak_ptr<ConfigFetcher*>(self_), cacheDir = std::move(cacheDir),
         done = std::move(done)](HttpAnswer answer) {
            // The lock fails once the fetcher is destroyed; then nothing is parsed, saved or
            // reported.
            const std::shared_ptr<ConfigFetcher*> fetcher = self.lock();
            if (!fetcher) return;  // the facade is going away: nobody to tell
            ConfigOutcome outcome = outcomeOf(downloaded(std::move(answer)), cacheDir);
            // Clear first, so that whatever the outcome leads to can start the next fetch.
            (*fetcher)->busy_ = false;
            done(std::move(outcome));
        },
        std::move(ticket));
    return true;
}

}  // namespace kerbside

#pragma once
// ConfigFetcher: gets the configuration without holding up the frame. The request goes
// through the platform's HttpExchange (a worker thread on the desktop, the browser's
// fetch on the web); its answer comes back on the main thread, where it is checked, a
// good one is kept on disk and, when the answer is not good, the kept one is read back
// instead. A headless run waits for the fetch (its BackgroundWork ticket) before its next
// frame, so the answer is taken in at the same frame on any machine. In the browser
// nothing can wait: the answer arrives between frames, through the browser's event loop,
// and the page's main loop takes it in at the start of a later frame.
//
// The time-out bounds the whole exchange, from the connection to the last byte: a server
// that trickles its headers or its answer is cut off when it runs out. An answer that
// comes after the fetcher is gone is dropped; the exchange itself ends with the runtime.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/config/ads_config.h"
#include "ads/config/config_address.h"
#include "ads/config/config_problem.h"

namespace kerbside {

class Runtime;

struct ConfigOutcome {
    // The fetched configuration, checked.
    std::optional<AdsConfig> fetched;
    // Why the fetched one is missing, for the log and the analytics.
    ConfigProblem problem = ConfigProblem::Unreachable;
    std::string error;
    // When nothing good was fetched: the kept configuration, if there is a good one.
    std::optional<AdsConfig> kept;
    std::string keptError;  // the kept copy exists but could not be used
    std::string saveError;  // the fetched one could not be kept on disk
};

class ConfigFetcher {
  public:
    explicit ConfigFetcher(Runtime& runtime) : runtime_(runtime) {}
    ~ConfigFetcher() = default;
    ConfigFetcher(const ConfigFetcher&) = delete;
    ConfigFetcher& operator=(const ConfigFetcher&) = delete;

    // Starts a fetch unless one is under way (then false). `done` runs on the main thread.
    bool start(const ConfigAddress& address, std::chrono::milliseconds timeout,
               std::filesystem::path cacheDir, std::function<void(ConfigOutcome)> done);
    bool busy() const { return busy_; }

  private:
    Runtime& runtime_;
    bool busy_ = false;
    // Held by the answer's callback as a weak reference: gone with the fetcher.
    std::shared_ptr<ConfigFetcher*> self_ = std::make_shared<ConfigFetcher*>(this);
};

// Reads the kept configuration from `cacheDir`: nullopt when there is none or it is not
// good (then `error` says why). Used when no fetch is possible.
std::optional<AdsConfig> loadKeptConfig(const std::filesystem::path& cacheDir, std::string& error);

}  // namespace kerbside

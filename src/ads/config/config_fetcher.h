#pragma once
// ConfigFetcher: gets the configuration off the main thread. One worker thread per fetch
// asks the server, reads and checks the answer, keeps a good one on disk and, when the
// answer is not good, reads the kept one back instead; the outcome reaches the main
// thread through the runtime's main-thread queue. The frame never waits on the network;
// a headless run waits for the fetch (its BackgroundWork ticket) before its next frame.
//
// The time-out bounds the whole exchange, from the connection to the last byte: a server
// that trickles its headers or its answer is cut off when it runs out. Destroying the
// fetcher cancels a fetch under way and waits for its thread (a name look-up or a
// connection still being made cannot be interrupted, and may hold it up to the time-out).

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ads/config/ads_config.h"
#include "ads/config/config_address.h"
#include "ads/config/config_problem.h"
#include "engine/core/background_work.h"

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
    ~ConfigFetcher();
    ConfigFetcher(const ConfigFetcher&) = delete;
    ConfigFetcher& operator=(const ConfigFetcher&) = delete;

    // Starts a fetch unless one is under way (then false). `done` runs on the main thread.
    bool start(const ConfigAddress& address, std::chrono::milliseconds timeout,
               std::filesystem::path cacheDir, std::function<void(ConfigOutcome)> done);
    bool busy() const { return busy_; }

  private:
    struct Cancel;
    void run(ConfigAddress address, std::chrono::milliseconds timeout, std::filesystem::path cacheDir,
             std::function<void(ConfigOutcome)> done, BackgroundWork::Ticket ticket);

    Runtime& runtime_;
    std::atomic<bool> busy_{false};
    std::shared_ptr<Cancel> cancel_;
    std::thread worker_;
};

// Reads the kept configuration from `cacheDir`: nullopt when there is none or it is not
// good (then `error` says why). Used when no fetch is possible.
std::optional<AdsConfig> loadKeptConfig(const std::filesystem::path& cacheDir, std::string& error);

}  // namespace kerbside

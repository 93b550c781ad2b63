#pragma once
// The run's settings for the advertising configuration: where it comes from, where the
// last good one is kept, how long a fetch may take, and the mediation's seed. The program sets them from its
// command line (--ads-config URL, --data-dir) before the menu starts the facade.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "ads/config/config_address.h"

namespace kerbside {

class Runtime;

struct AdsConfigSettings {
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    // Set by the program (--ads-config): replaces the address the game passes at start-up.
    std::optional<ConfigAddress> address;
    // The data directory; the last good configuration is kept there. Empty: kept in memory only.
    std::filesystem::path cacheDir;
    std::chrono::milliseconds timeout = kDefaultTimeout;
    // Seeds the facade's percent mediation when it is made: a headless run fixes it, so
    // that the network each advert goes to is the same on every run. Unset: a random draw.
    std::optional<std::uint32_t> mediationSeed;
};

AdsConfigSettings& adsConfigSettings(Runtime& runtime);

// The configuration address for this run, from `--ads-config URL`. A web address whose
// path is not "/config" is refused with an error line naming it and why; the address in
// force (if any) stays. Returns whether it was taken.
bool setConfigAddress(Runtime& runtime, std::string url);

// Keep the last good configuration under `dataDir` (the player's data directory).
void setConfigCacheDir(Runtime& runtime, std::filesystem::path dataDir);

}  // namespace kerbside

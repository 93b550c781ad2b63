/*
 * Keeps the run's advertising settings in an AdsConfigSettings service of the runtime: the
 * accessor returns a reference to it, and both setters write through that reference.
 */
#include "ads/config/config_settings.h"

#include "ads/log_utils.h"
#include "engine/core/runtime.h"

namespace kerbside {

AdsConfigSettings& adsConfigSettings(Runtime& runtime) {
    return runtime.service<AdsConfigSettings>();
}

bool setConfigAddress(Runtime& runtime, std::string url) {
    std::string why;
    auto address = parseConfigAddress(url, why);
    if (!address) {
        // `why` was filled by the parse above; returning here, before the assignment, leaves the
        // settings untouched.
        LogUtils::LogError(runtime,
                           "Ads configuration address \"" + printableAddress(url) + "\" refused: " + why);
        return false;
    }
    adsConfigSettings(runtime).address = std::move(address);
    return true;
}

void setConfigCacheDir(Runtime& runtime, std::filesystem::path dataDir) {
    adsConfigSettings(runtime).cacheDir = std::move(dataDir);
}

}  // namespace kerbside

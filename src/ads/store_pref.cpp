/*
 * Holds the advert settings for the run: the reload wait and the banner position are members
 * checked on the way in, while the smart-banner flag is read from and written to the saved
 * preferences at each call. A refused value is logged and the one before it stays in force.
 */
#include "ads/store_pref.h"

#include <string>

#include "ads/log_utils.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "state/advert_keys.h"

namespace kerbside {

StorePref& StorePref::of(Runtime& runtime) {
    return runtime.service<StorePref>();
}

// Both ends are allowed: 1 and 3600 are taken, 0 and 3601 are refused.
void StorePref::setTimeReloadAds(std::int32_t seconds) {
    if (seconds < 1 || seconds > kMaxTimeReloadAds) {
        LogUtils::LogError(runtime_, "StorePref: TimeReloadAds " + std::to_string(seconds) +
                                         " refused: it must be 1 to " + std::to_string(kMaxTimeReloadAds) +
                                         " seconds; it stays " + std::to_string(timeReloadAds_));
        return;
    }
    timeReloadAds_ = seconds;
}

void StorePref::setBanerPosition(std::int32_t position) {
    if (position != 0 && position != 1) {
        LogUtils::LogError(runtime_, "StorePref: BanerPosition " + std::to_string(position) +
                                         " refused: it must be 0 (top) or 1 (bottom); it stays " +
                                         std::to_string(banerPosition_));
        return;
    }
    banerPosition_ = position;
}

bool StorePref::SmartBanner() const {
    // Only this exact text counts, so a saved "True" or "1" reads as false.
    return keys::get(runtime_.prefs(), keys::IS_SMART_BANNER) == "true";
}

void StorePref::setSmartBanner(bool smart) {
    keys::set(runtime_.prefs(), keys::IS_SMART_BANNER, smart ? "true" : "false");
}

}  // namespace kerbside

/*
 * Decides when a unit that is not ready may be requested again, and lengthens the caller's wait
 * each time it says yes.
 */
#include "ads/adapters/reload_throttle.h"

#include <algorithm>
#include <cmath>

#include "ads/log_utils.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"

namespace kerbside {

std::string wholeSeconds(float seconds) {
    // Infinity and NaN have no whole-number value, and the clamp keeps the cast within range.
    if (!std::isfinite(seconds)) return "0";
    return std::to_string(
        static_cast<long long>(std::clamp(seconds, -kLongestReloadWait, kLongestReloadWait)));
}

bool reloadWaitOver(Runtime& runtime, std::string_view part, float lastReload, float& totalTimeReload) {
    // The wait must be exceeded, not just reached; a NaN comparison also counts as not over.
    if (!(OrvexUtils::SpentSeconds(runtime, lastReload) > totalTimeReload)) return false;
    const auto base = static_cast<float>(StorePref::of(runtime).TimeReloadAds());
    LogUtils::LogError(runtime, std::string(part) + " not loaded. You have done " +
                                    wholeSeconds(totalTimeReload) + "s from: " + wholeSeconds(base) +
                                    "s to reload.");
    // The wait is raised to the base before tripling: from 10 with a base of 30 it becomes 90, not
    // 30.
    totalTimeReload = std::min(std::max(totalTimeReload, base) * 3.0f, kLongestReloadWait);
    return true;
}

}  // namespace kerbside

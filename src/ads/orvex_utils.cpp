/*
 * Answers for the adapters whether banners are smart and how much time has passed, reading a clock
 * kept as a service of the runtime.
 */
#include "ads/orvex_utils.h"

#include "ads/store_pref.h"
#include "engine/core/runtime.h"

namespace kerbside {

namespace {

struct AdsClock {
    std::function<float()> replacement;
};

}  // namespace

bool OrvexUtils::IsSmartBanner(Runtime& runtime) {
    return StorePref::of(runtime).SmartBanner();
}

float OrvexUtils::Now(Runtime& runtime) {
    const auto& clock = runtime.service<AdsClock>().replacement;
    return clock ? clock() : static_cast<float>(runtime.time().unscaledTime());
}

// Goes through Now(), so a replaced clock counts here too; `since` must come from the same clock.
float OrvexUtils::SpentSeconds(Runtime& runtime, float since) {
    return Now(runtime) - since;
}

void OrvexUtils::setClock(Runtime& runtime, std::function<float()> clock) {
    runtime.service<AdsClock>().replacement = std::move(clock);
}

}  // namespace kerbside

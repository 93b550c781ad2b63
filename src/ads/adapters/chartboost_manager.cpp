/*
 * Starts Chartboost from the settings entry and keeps one interstitial and one rewarded slot
 * cached for a single location. The constructor does all the setup, checking both identifiers
 * before it touches the network; the remaining methods pass the game's calls and callbacks on to
 * the two slots. The slots share ownership of the network and carry the rules for when the next
 * advert is requested.
 */
#include "ads/adapters/chartboost_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/adapters/trimmed.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "engine/store/preference_store.h"
#include "state/advert_keys.h"

namespace kerbside {

namespace {

// The network's own name for its home-screen location.
constexpr const char* kHomeScreenLocation = "Default";

// Moves the next request from the close to the show: FullScreenSlot calls Request() as soon as a
// show succeeds or fails, and the close then adds no second one.
FullScreenSlot::Rules cacheAfterEveryShow(const char* part) {
    return {.part = part, .requestAfterClose = false, .requestAfterShow = true};
}

}  // namespace

// The weight is taken before any check, so it keeps the entry's value even when a blank or
// repeated identifier ends setup early with both slots null.
ChartboostManager::ChartboostManager(Runtime& runtime, const AdvertiserSettings& entry)
    : weight(entry.weight) {
    const std::string appId = entry.Data(InfoAdsType::SDKKey);
    const std::string signature = entry.Data(InfoAdsType::AppSignature);
    if (!isConfiguredId(signature)) {
        LogUtils::Log(runtime, "ChartboostManager appSignature is blank.");
        return;
    }
    if (!isConfiguredId(appId)) {
        LogUtils::Log(runtime, "ChartboostManager SDKKey is blank.");
        return;
    }
    if (appId == signature) {
        LogUtils::Log(runtime, "ChartboostManager duplicate wtf.");
        return;
    }
    const std::string savedLocation = keys::get(runtime.prefs(), keys::CBLocation);
    location = savedLocation.empty() ? kHomeScreenLocation : savedLocation;

    SimulatedNetwork& network = SimulatedNetworks::of(runtime).network(networks::kChartboost);
    StartOptions options;
    options.appKey = appId;
    options.appSignature = signature;
    // An unset preference leaves StartOptions with its own default; any saved text other than
    // "true", once trimmed, turns automatic caching off.
    if (const std::string autoCache = keys::get(runtime.prefs(), keys::CBAutucache); !autoCache.empty())
        options.autoCache = trimmed(autoCache) == "true";
    network.start(options, nullptr);

    auto shared = network.shared_from_this();
    inter = std::make_unique<FullScreenSlot>(runtime, shared, AdFormat::Interstitial,
                                             cacheAfterEveryShow("ChartboostInter"));
    reward = std::make_unique<FullScreenSlot>(runtime, shared, AdFormat::Rewarded,
                                              cacheAfterEveryShow("ChartboostReward"));
    // Both formats use the location as their unit id, so they are cached for the same place.
    inter->CreateAndLoad(location);
    reward->CreateAndLoad(location);
}

bool ChartboostManager::BannerLoaded() {
    return false;
}
bool ChartboostManager::InterLoaded() {
    return slotReady(inter);
}
bool ChartboostManager::RewardLoaded() {
    return slotReady(reward);
}
bool ChartboostManager::ShowBanner() {
    return false;
}
void ChartboostManager::HideBanner() {}
bool ChartboostManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool ChartboostManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

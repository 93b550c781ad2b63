/*
 * Works in two stages: the constructor starts the MAX library with the SDK key, and onStarted
 * builds the banner, interstitial and rewarded parts once the library reports back. Until then the
 * three pointers are null, and the facade's calls go through shared helpers that take those
 * pointers. The settings entry is kept from the first stage because the unit identifiers are read
 * only in the second.
 */
#include "ads/adapters/applovin_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/store_pref.h"

namespace kerbside {

// The entry is copied into entry_ because onStarted may run after the caller's own has gone:
// InitDone passes one from a local list.
ApplovinManager::ApplovinManager(Runtime& runtime, const AdvertiserSettings& entry)
    : weight(entry.weight), runtime_(runtime), entry_(entry), relay_(runtime) {
    const std::string key = entry.Data(InfoAdsType::AppId);
    // Without a key the library is not started from here, so onStarted is never called and the
    // adapter stays in the list with no parts.
    if (!isConfiguredId(key)) {
        LogUtils::Log(runtime, "ApplovinManager MaxSdkKey is blank.");
        return;
    }
    StartOptions options;
    options.appKey = key;
    SimulatedNetworks::of(runtime)
        .network(networks::kAppLovin)
        .start(options, relay_.wrap<const std::vector<AdapterStatus>&>(
                            [this](const std::vector<AdapterStatus>&) { onStarted(); }));
}

void ApplovinManager::onStarted() {
    // The three parts are made together, so inter stands for all of them. Making them again would
    // throw away units already loading or loaded.
    if (inter) return;  // a library reporting its start twice
    LogUtils::LogError(runtime_, "ApplovinManager MAX SDK Initialized");
    auto network = SimulatedNetworks::of(runtime_).network(networks::kAppLovin).shared_from_this();
    // All three parts are made whatever the identifiers are; a blank one only skips that part's
    // load. With just the interstitial identifier set, inter loads while banner and reward exist
    // without a unit.
    banner = std::make_unique<ApplovinBaner>(runtime_, network);
    inter = std::make_unique<ApplovinInter>(runtime_, network);
    reward = std::make_unique<ApplovinReward>(runtime_, network);
    const StorePref& store = StorePref::of(runtime_);
    const std::string bannerId = entry_.Data(InfoAdsType::BannerId);
    if (!store.DisableBannerAds() && isConfiguredId(bannerId)) {
        // The position comes from the shared preferences; the black background is this adapter's
        // own addition.
        BannerLayout layout = bannerLayoutFor(runtime_);
        layout.blackBackground = true;
        banner->CreateAndLoad(bannerId, layout);
    }
    if (const std::string id = entry_.Data(InfoAdsType::InterId); isConfiguredId(id))
        inter->CreateAndLoad(id);
    if (const std::string id = entry_.Data(InfoAdsType::RewardId); isConfiguredId(id))
        reward->CreateAndLoad(id);
}

bool ApplovinManager::BannerLoaded() {
    return bannerReady(banner);
}
bool ApplovinManager::InterLoaded() {
    return slotReady(inter);
}
bool ApplovinManager::RewardLoaded() {
    return slotReady(reward);
}
bool ApplovinManager::ShowBanner() {
    return bannerShow(banner);
}
void ApplovinManager::HideBanner() {
    bannerHide(banner);
}
bool ApplovinManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool ApplovinManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

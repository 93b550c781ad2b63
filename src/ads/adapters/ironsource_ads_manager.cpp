/*
 * Starts ironSource with an app key and the list of units to serve, then loads an interstitial, a
 * rewarded video and, if allowed, a banner. The start options and the slots depend on each other:
 * every unit loaded here is also named in the options. The other methods forward to the slots,
 * which keep the callbacks and answer the game.
 */
#include "ads/adapters/ironsource_ads_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/adapters/trimmed.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"
#include "engine/store/preference_store.h"
#include "state/advert_keys.h"

namespace kerbside {

IronsourceAdsManager::IronsourceAdsManager(Runtime& runtime, const AdvertiserSettings& entry)
    : weight(entry.weight) {
    const std::string appKey = entry.Data(InfoAdsType::SDKKey);
    if (!isConfiguredId(appKey)) {
        LogUtils::Log(runtime, "IronsourceAdsManager gameId is blank.");
        return;
    }
    SimulatedNetwork& network = SimulatedNetworks::of(runtime).network(networks::kIronSource);
    // Read once and used twice, so the banner is announced to the network exactly when a banner
    // slot is made.
    const bool bannersOn = !StorePref::of(runtime).DisableBannerAds();
    StartOptions options;
    options.appKey = appKey;
    // Only the text "true", ignoring what trimmed() strips, switches these two options on; an
    // unset preference leaves them off.
    options.clientSideCallbacks = trimmed(keys::get(runtime.prefs(), keys::ClientSide)) == "true";
    options.trackNetworkState = trimmed(keys::get(runtime.prefs(), keys::TrackNetwork)) == "true";
    options.consent = true;
    options.userId = network.advertisingId();
    options.adUnits = {"rewardedvideo", "interstitial"};
    if (bannersOn) options.adUnits.push_back("banner");
    network.start(options, nullptr);

    auto shared = network.shared_from_this();
    // The default rules apply here: a new load after each close and no throttle.
    inter = std::make_unique<FullScreenSlot>(runtime, shared, AdFormat::Interstitial,
                                             FullScreenSlot::Rules{.part = "IronsourceInter"});
    reward = std::make_unique<FullScreenSlot>(
        runtime, shared, AdFormat::Rewarded,
        FullScreenSlot::Rules{.part = "IronsourceReward", .networkReloads = true});
    // These ids are the same unit names given in adUnits rather than placements from the entry.
    inter->CreateAndLoad("interstitial");
    reward->CreateAndLoad("rewardedvideo");
    if (bannersOn) {
        banner = std::make_unique<BannerSlot>(runtime, shared);
        BannerLayout layout = bannerLayoutFor(runtime);
        // Overrides just the sizing mode; the position still comes from the saved setting.
        layout.adaptive = OrvexUtils::IsSmartBanner(runtime);
        banner->CreateAndLoad("banner", layout);
    }
}

bool IronsourceAdsManager::BannerLoaded() {
    return bannerReady(banner);
}
bool IronsourceAdsManager::InterLoaded() {
    return slotReady(inter);
}
bool IronsourceAdsManager::RewardLoaded() {
    return slotReady(reward);
}
bool IronsourceAdsManager::ShowBanner() {
    return bannerShow(banner);
}
void IronsourceAdsManager::HideBanner() {
    bannerHide(banner);
}
bool IronsourceAdsManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool IronsourceAdsManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

/*
 * Starts the Audience Network and owns its banner, interstitial and rewarded parts. All three
 * parts are made together once the facade object is present, but a part loads only if its
 * placement is configured. The show and readiness methods then hand calls to the parts, whose own
 * rules decide about reloads and rewards.
 */
#include "ads/adapters/facebook_ads_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/store_pref.h"
#include "engine/core/scene_object.h"

namespace kerbside {

FacebookAdsManager::FacebookAdsManager(Runtime& runtime, Handle<SceneObject> facadeObject,
                                       const AdvertiserSettings& entry)
    : weight(entry.weight) {
    // The weight is already set by now, so without the facade object the adapter still reports the
    // entry's weight while its parts stay null.
    if (!facadeObject) return;
    SimulatedNetwork& network = SimulatedNetworks::of(runtime).network(networks::kAudienceNetwork);
    network.start({}, nullptr);
    // The test device is registered before any part exists, so it is in place ahead of the first
    // advert request.
    if (const std::string device = entry.Data(InfoAdsType::TestDeviceId); isConfiguredId(device)) {
        network.addTestDevice(device);
        LogUtils::LogWarning(runtime, "FacebookAdsManager Added Test Device: " + device);
    }
    auto shared = network.shared_from_this();
    banner = std::make_unique<FacebookBaner>(runtime, shared);
    inter = std::make_unique<FacebookInter>(runtime, shared);
    reward = std::make_unique<FacebookReward>(runtime, shared);
    // A missing placement or disabled banners skips only the load; the banner part itself still
    // exists, unlike in adapters that leave it null.
    if (const std::string id = entry.Data(InfoAdsType::BannerId);
        isConfiguredId(id) && !StorePref::of(runtime).DisableBannerAds()) {
        BannerLayout layout = bannerLayoutFor(runtime);
        // Replaces only the height; the position chosen by bannerLayoutFor is kept.
        layout.heightPixels = 50;
        banner->CreateAndLoad(id, layout);
    }
    if (const std::string id = entry.Data(InfoAdsType::InterId); isConfiguredId(id)) inter->CreateAndLoad(id);
    if (const std::string id = entry.Data(InfoAdsType::RewardId); isConfiguredId(id))
        reward->CreateAndLoad(id);
}

bool FacebookAdsManager::BannerLoaded() {
    return bannerReady(banner);
}
bool FacebookAdsManager::InterLoaded() {
    return slotReady(inter);
}
bool FacebookAdsManager::RewardLoaded() {
    return slotReady(reward);
}
bool FacebookAdsManager::ShowBanner() {
    return bannerShow(banner);
}
void FacebookAdsManager::HideBanner() {
    bannerHide(banner);
}
bool FacebookAdsManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool FacebookAdsManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

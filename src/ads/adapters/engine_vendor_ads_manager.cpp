/*
 * Starts the engine vendor's network and makes a slot only for each placement the entry
 * configures. The constructor wires each full-screen slot's failure log before asking for its
 * first advert; after that the methods pass calls to the slots, which hold the game's callbacks
 * until the advert ends. Slots without a placement stay null.
 */
#include "ads/adapters/engine_vendor_ads_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/store_pref.h"

namespace kerbside {

namespace {

// With WatchedEnd the reward callback waits for the close. A video watched through gives
// reward(true, "", 0) and close(true, true); one skipped gives reward(false, "", 0) and
// close(true, false). A failure on screen takes the same closing path.
FullScreenSlot::Rules vendorRules(const char* part) {
    return {.part = part, .reward = FullScreenSlot::RewardSource::WatchedEnd, .failedShowIsEnd = true};
}

}  // namespace

EngineVendorAdsManager::EngineVendorAdsManager(Runtime& runtime, const AdvertiserSettings& entry,
                                               bool testMode) {
    const std::string gameId = entry.Data(InfoAdsType::AppId);
    if (!isConfiguredId(gameId)) return;
    // Set only once the game id is accepted, so an entry without one keeps weight 0.
    weight = entry.weight;
    SimulatedNetwork& network = SimulatedNetworks::of(runtime).network(networks::kEngineVendor);
    StartOptions options;
    options.appKey = gameId;
    options.testMode = testMode;
    network.start(options, nullptr);

    auto shared = network.shared_from_this();
    Runtime* rt = &runtime;
    // Builds a separate handler for each placement, holding its own copy of the name because the
    // id strings below go out of scope. The network's message is not logged. The slot runs the
    // handler before the game's callbacks.
    auto reportError = [rt](const std::string& placement) {
        return [rt, placement](const std::string&) {
            LogUtils::LogError(*rt, "The ad did not finish : " + placement + " - due to an error.");
        };
    };
    if (const std::string id = entry.Data(InfoAdsType::InterId); isConfiguredId(id)) {
        inter = std::make_unique<FullScreenSlot>(runtime, shared, AdFormat::Interstitial,
                                                 vendorRules("EngineVendorInter"));
        inter->whenShowFailed = reportError(id);
        inter->CreateAndLoad(id);
    }
    if (const std::string id = entry.Data(InfoAdsType::RewardId); isConfiguredId(id)) {
        reward = std::make_unique<FullScreenSlot>(runtime, shared, AdFormat::Rewarded,
                                                  vendorRules("EngineVendorReward"));
        reward->whenShowFailed = reportError(id);
        reward->CreateAndLoad(id);
    }
    // The banner preference is read only here, so a later change neither makes nor removes this
    // banner.
    if (const std::string id = entry.Data(InfoAdsType::BannerId);
        isConfiguredId(id) && !StorePref::of(runtime).DisableBannerAds()) {
        banner = std::make_unique<BannerSlot>(runtime, shared);
        banner->CreateAndLoad(id, bannerLayoutFor(runtime));
    }
}

bool EngineVendorAdsManager::BannerLoaded() {
    return bannerReady(banner);
}
bool EngineVendorAdsManager::InterLoaded() {
    return slotReady(inter);
}
bool EngineVendorAdsManager::RewardLoaded() {
    return slotReady(reward);
}
bool EngineVendorAdsManager::ShowBanner() {
    return bannerShow(banner);
}
void EngineVendorAdsManager::HideBanner() {
    bannerHide(banner);
}
bool EngineVendorAdsManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool EngineVendorAdsManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

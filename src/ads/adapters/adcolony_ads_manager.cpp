/*
 * Connects one ad network to the facade. The constructor does all the set-up: it starts the
 * network, then makes a slot for each configured zone. Later calls go through the shared guard
 * helpers, which answer for a slot left null.
 */
#include "ads/adapters/adcolony_ads_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/adapters/reload_throttle.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"

namespace kerbside {

namespace {

// A show that found nothing asks again once the base wait has passed; the wait does not grow.
void askAgainAfterBaseWait(Runtime& runtime, FullScreenSlot& slot, const char* what) {
    const float spent = OrvexUtils::SpentSeconds(runtime, slot.lastReload);
    const std::int32_t base = StorePref::of(runtime).TimeReloadAds();
    // Strictly greater: with a base of 30, exactly 30 seconds still only logs, and 30.5 requests.
    if (spent > static_cast<float>(base)) {
        slot.Request();
        return;
    }
    LogUtils::LogError(runtime, std::string("AdcolonyAdsManager ") + what + " not loaded. Plz wait " +
                                    wholeSeconds(spent) + "/" + std::to_string(base) + " to reload.");
}

std::unique_ptr<FullScreenSlot> makeZone(Runtime& runtime, const std::shared_ptr<SimulatedNetwork>& network,
                                         AdFormat format, const std::string& zone, const char* what) {
    auto slot = std::make_unique<FullScreenSlot>(
        runtime, network, format, FullScreenSlot::Rules{.part = std::string("AdcolonyAdsManager ") + what});
    // The hook is stored in the slot it points to, so a raw pointer suffices, and returning the
    // unique_ptr does not move the slot itself. The runtime and the text behind `what` must
    // outlive the slot.
    FullScreenSlot* raw = slot.get();
    Runtime* rt = &runtime;
    // Set before loading starts, so the hook is in place from the first request on.
    slot->whenNotReady = [rt, raw, what] { askAgainAfterBaseWait(*rt, *raw, what); };
    slot->CreateAndLoad(zone);
    return slot;
}

}  // namespace

AdcolonyAdsManager::AdcolonyAdsManager(Runtime& runtime, const AdvertiserSettings& entry)
    : weight(entry.weight) {
    // AppId is index 3, so a list of three entries gives "" here. The early return then leaves all
    // slots null: nothing is ever ready and shows fail, though the weight is already set.
    const std::string appId = entry.Data(InfoAdsType::AppId);
    if (!isConfiguredId(appId)) {
        LogUtils::Log(runtime, "AdcolonyAdsManager gameId is blank.");
        return;
    }
    const std::string interZone = entry.Data(InfoAdsType::InterId);
    const std::string bannerZone = entry.Data(InfoAdsType::BannerId);
    const std::string rewardZone = entry.Data(InfoAdsType::RewardId);
    SimulatedNetwork& network = SimulatedNetworks::of(runtime).network(networks::kAdColony);
    StartOptions options;
    options.appKey = appId;
    options.adUnits = {interZone, bannerZone, rewardZone};
    network.start(options, nullptr);

    // Each slot gets shared ownership of the network. shared_from_this needs the network to be
    // held by a shared_ptr already.
    auto shared = network.shared_from_this();
    // The banner switch is read only here, so changing it later neither creates nor removes this
    // adapter's banner.
    if (isConfiguredId(bannerZone) && !StorePref::of(runtime).DisableBannerAds()) {
        banner = std::make_unique<BannerSlot>(runtime, shared);
        banner->CreateAndLoad(bannerZone, bannerLayoutFor(runtime));
    }
    if (isConfiguredId(interZone))
        inter = makeZone(runtime, shared, AdFormat::Interstitial, interZone, "inter");
    if (isConfiguredId(rewardZone))
        reward = makeZone(runtime, shared, AdFormat::Rewarded, rewardZone, "reward");
}

bool AdcolonyAdsManager::BannerLoaded() {
    return bannerReady(banner);
}
bool AdcolonyAdsManager::InterLoaded() {
    return slotReady(inter);
}
bool AdcolonyAdsManager::RewardLoaded() {
    return slotReady(reward);
}
bool AdcolonyAdsManager::ShowBanner() {
    return bannerShow(banner);
}
void AdcolonyAdsManager::HideBanner() {
    bannerHide(banner);
}
bool AdcolonyAdsManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool AdcolonyAdsManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    // Without a reward slot both callbacks run before this returns false, so callers must be ready
    // for them during the call.
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

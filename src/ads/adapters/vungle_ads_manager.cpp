/*
 * Starts the Vungle library with the entry's app id and, once the library reports its start, makes
 * a slot for each configured placement. The IAdsManager calls go straight to those slots, so until
 * the start arrives, or where an id is missing, the slot pointers are null. Callbacks from the
 * library pass through relay_ before they touch the adapter.
 */
#include "ads/adapters/vungle_ads_manager.h"

#include "ads/adapters/adapter_calls.h"
#include "ads/adapters/network_names.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/store_pref.h"

namespace kerbside {

namespace {

FullScreenSlot::Rules vungleInterRules() {
    FullScreenSlot::Rules rules{.part = "VungleInter", .stickyReady = true};
    // Left at its default for rewarded plays; only interstitials ask for the orientation option.
    rules.showOptions.orientation = true;
    return rules;
}

FullScreenSlot::Rules vungleRewardRules() {
    // The library's finish event says whether the video was watched to its end; a video
    // closed early after the question pays nothing, as the question tells the player.
    FullScreenSlot::Rules rules{
        .part = "VungleReward", .reward = FullScreenSlot::RewardSource::WatchedEnd, .stickyReady = true};
    rules.showOptions.closeEarly = CloseEarlyQuestion{
        "Vungle Ads!",
        "If the video isn't completed you won't get your reward! Are you sure you want to close early?",
        "Close",
        "Keep Watching",
    };
    return rules;
}

}  // namespace

VungleAdsManager::VungleAdsManager(Runtime& runtime, const AdvertiserSettings& entry)
    : weight(entry.weight), runtime_(runtime), entry_(entry), relay_(runtime) {
    const std::string appId = entry.Data(InfoAdsType::AppId);
    // Without an app id the library is never started, so the adapter stays in the list with no
    // slots.
    if (!isConfiguredId(appId)) {
        LogUtils::Log(runtime, "VungleAdsManager gameId is blank.");
        return;
    }
    StartOptions options;
    options.appKey = appId;
    SimulatedNetworks::of(runtime)
        .network(networks::kVungle)
        .start(options, relay_.wrap<const std::vector<AdapterStatus>&>(
                            [this](const std::vector<AdapterStatus>&) { onStarted(); }));
}

void VungleAdsManager::onStarted() {
    // Testing these two is enough: a rewarded slot is made only after inter exists.
    if (inter || banner) return;  // a library reporting its start twice
    auto shared = SimulatedNetworks::of(runtime_).network(networks::kVungle).shared_from_this();
    // The banner switch is read once, here; changing the preference later neither makes nor
    // removes this slot.
    if (const std::string id = entry_.Data(InfoAdsType::BannerId);
        isConfiguredId(id) && !StorePref::of(runtime_).DisableBannerAds()) {
        banner = std::make_unique<BannerSlot>(runtime_, shared);
        banner->CreateAndLoad(id, bannerLayoutFor(runtime_));
    }
    const std::string interId = entry_.Data(InfoAdsType::InterId);
    // The rewarded slot is made below this check, so it too depends on an interstitial id.
    if (!isConfiguredId(interId)) return;
    inter = std::make_unique<FullScreenSlot>(runtime_, shared, AdFormat::Interstitial, vungleInterRules());
    inter->CreateAndLoad(interId);
    if (const std::string id = entry_.Data(InfoAdsType::RewardId); isConfiguredId(id)) {
        reward = std::make_unique<FullScreenSlot>(runtime_, shared, AdFormat::Rewarded, vungleRewardRules());
        reward->CreateAndLoad(id);
    }
}

// The slot helpers take the unique_ptr itself, so the adapter forwards without looking at whether
// a slot was made.
bool VungleAdsManager::BannerLoaded() {
    return bannerReady(banner);
}
bool VungleAdsManager::InterLoaded() {
    return slotReady(inter);
}
bool VungleAdsManager::RewardLoaded() {
    return slotReady(reward);
}
bool VungleAdsManager::ShowBanner() {
    return bannerShow(banner);
}
void VungleAdsManager::HideBanner() {
    bannerHide(banner);
}
bool VungleAdsManager::ShowInter(AdsEventHandler callback) {
    return slotShowInter(inter, std::move(callback));
}
bool VungleAdsManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return slotShowReward(reward, std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

/*
 * Starts the AdMob library if the preferences ask for it, then loads the three advert parts. The
 * remaining methods pass the facade's calls straight to the matching part, which holds its own
 * unit and state. All of the loading begins in the constructor, so a new adapter already has its
 * requests under way.
 */
#include "ads/adapters/admob_manager.h"

#include <exception>

#include "ads/adapters/network_names.h"
#include "ads/adapters/trimmed.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/store_pref.h"
#include "engine/store/preference_store.h"
#include "state/advert_keys.h"

namespace kerbside {

namespace {

// Gives each part shared ownership of the network, which keeps it alive for as long as a part may
// need it to make units.
std::shared_ptr<SimulatedNetwork> admobNetwork(Runtime& runtime) {
    return SimulatedNetworks::of(runtime).network(networks::kAdmob).shared_from_this();
}

}  // namespace

AdmobManager::AdmobManager(Runtime& runtime, const AdvertiserSettings& entry)
    : banner(runtime, admobNetwork(runtime)),
      inter(runtime, admobNetwork(runtime)),
      reward(runtime, admobNetwork(runtime)) {
    // Only the library start depends on this preference: a value such as "1" skips it, and the
    // parts below are loaded either way.
    if (trimmed(keys::get(runtime.prefs(), keys::INIT_ADMOB)) == "true") {
        startLibrary(runtime, *admobNetwork(runtime));
    } else {
        LogUtils::LogError(runtime, "Ignore MobileAds.Initialize");
    }
    weight = entry.weight;
    const StorePref& store = StorePref::of(runtime);
    // With banners disabled CreateAndLoad is not called, so the banner has no view: BannerLoaded()
    // and ShowBanner() return false.
    if (!store.DisableBannerAds())
        banner.CreateAndLoad(entry.Data(InfoAdsType::BannerId), store.BanerPosition());
    inter.CreateAndLoad(entry.Data(InfoAdsType::InterId));
    reward.CreateAndLoad(entry.Data(InfoAdsType::RewardId));
}

void AdmobManager::startLibrary(Runtime& runtime, SimulatedNetwork& network) {
    // The callback holds the runtime pointer rather than the adapter, so it does not need the
    // adapter to be alive. The statuses are copied into the posted task because it runs after this
    // call's argument may have gone.
    Runtime* rt = &runtime;
    auto onStarted = [rt](const std::vector<AdapterStatus>& statuses) {
        rt->mainThread().post([rt, statuses] {
            for (const AdapterStatus& status : statuses) {
                LogUtils::Log(*rt, "Google Adapter: " + status.name +
                                       (status.ready ? " is initialized." : " not ready."));
            }
        });
    };
    // A start that throws a standard exception is logged, and the constructor goes on to load the
    // units.
    try {
        network.start({}, onStarted);
    } catch (const std::exception& e) {
        LogUtils::LogError(runtime, e.what());
    }
}

bool AdmobManager::BannerLoaded() {
    return banner.IsLoaded();
}
bool AdmobManager::InterLoaded() {
    return inter.IsLoaded();
}
bool AdmobManager::RewardLoaded() {
    return reward.IsLoaded();
}
bool AdmobManager::ShowBanner() {
    return banner.Show();
}
void AdmobManager::HideBanner() {
    banner.Hide();
}
bool AdmobManager::ShowInter(AdsEventHandler callback) {
    return inter.Show(std::move(callback));
}
bool AdmobManager::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    return reward.Show(std::move(callback), std::move(rewardCallback));
}

}  // namespace kerbside

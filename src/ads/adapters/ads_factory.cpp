/*
 * Turns the advertising configuration into live adapters. InitDone walks the entries in order,
 * skips those that are disabled or have no adapter, logs the rest and appends what makeAdapter
 * builds to the facade's list. phraseFor and makeAdapter switch over the same set of networks and
 * have to be kept in step. Building an adapter can already start its library and its loads, so
 * list order is also start order.
 */
#include "ads/adapters/ads_factory.h"

#include <memory>
#include <string>

#include "ads/adapters/adcolony_ads_manager.h"
#include "ads/adapters/admob_manager.h"
#include "ads/adapters/applovin_manager.h"
#include "ads/adapters/chartboost_manager.h"
#include "ads/adapters/engine_vendor_ads_manager.h"
#include "ads/adapters/facebook_ads_manager.h"
#include "ads/adapters/ironsource_ads_manager.h"
#include "ads/adapters/vungle_ads_manager.h"
#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/log_utils.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"

namespace kerbside {

namespace {

// The facade's presence in the scenes, which the Audience Network's adapter needs: an
// object that survives scene loads, as the facade does.
Handle<SceneObject> facadeObject(Runtime& runtime) {
    // Used both to look the object up and to create it, so a later call finds the object made by
    // an earlier one instead of adding another.
    constexpr const char* kName = "MobileAdsSDKManager";
    Scene& persistent = runtime.scenes().persistent();
    if (SceneObject* found = persistent.find(kName, true)) return found->handle();
    return persistent.createObject(kName).handle();
}

// The words of the factory's log line for each network it makes adapters for.
const char* phraseFor(AdvertiserType type) {
    // Also decides which entries go on to makeAdapter: a null phrase makes InitDone skip the entry
    // without a log line. A network added only to makeAdapter would therefore never be built, and
    // one added only here would be logged but get no adapter.
    switch (type) {
        case AdvertiserType::Admob:
            return "add AdmobAds";
        case AdvertiserType::Vungle:
            return "add VungleAds";
        case AdvertiserType::AdColony:
            return "add AdColonyAds";
        case AdvertiserType::Ironsource:
            return "add IronsourceAds";
        case AdvertiserType::EngineVendor:
            return "add EngineVendorAds";
        case AdvertiserType::Facebook:
            return "add FacebookAds";
        case AdvertiserType::Chartboost:
            return "add Chartboost";
        case AdvertiserType::AppLovin:
            return "add AppLovin";
        default:
            return nullptr;
    }
}

// Most adapters need just the runtime and their entry. The engine vendor's also takes the facade's
// test mode, read once at this point, and Facebook's takes the persistent scene object. An
// unlisted network gives null.
std::shared_ptr<IAdsManager> makeAdapter(Runtime& runtime, BaseMobileAdsSDKManager& facade,
                                         const AdvertiserSettings& e) {
    switch (e.advertiser) {
        case AdvertiserType::Admob:
            return std::make_shared<AdmobManager>(runtime, e);
        case AdvertiserType::Vungle:
            return std::make_shared<VungleAdsManager>(runtime, e);
        case AdvertiserType::AdColony:
            return std::make_shared<AdcolonyAdsManager>(runtime, e);
        case AdvertiserType::Ironsource:
            return std::make_shared<IronsourceAdsManager>(runtime, e);
        case AdvertiserType::EngineVendor:
            return std::make_shared<EngineVendorAdsManager>(runtime, e, facade.isTestAdsMode());
        case AdvertiserType::Facebook:
            return std::make_shared<FacebookAdsManager>(runtime, facadeObject(runtime), e);
        case AdvertiserType::Chartboost:
            return std::make_shared<ChartboostManager>(runtime, e);
        case AdvertiserType::AppLovin:
            return std::make_shared<ApplovinManager>(runtime, e);
        default:
            return nullptr;
    }
}

}  // namespace

// Only appends and never clears the facade's list, so a second run over the same configuration
// would add a second set of adapters.
void InitDone(Runtime& runtime, BaseMobileAdsSDKManager& facade) {
    // A copy: the list may be replaced by a later configuration while adapters are made.
    const std::vector<AdvertiserSettings> entries = facade.AdvertiserSettings();
    // The index is the position in the configuration, not in the adapter list. With entry 0
    // disabled and entry 1 set to Vungle, the log says "AdsSDK 1 add VungleAds", though that
    // adapter is the first one appended.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const AdvertiserSettings& entry = entries[i];
        if (!entry.useSDK) continue;
        // Tested before phraseFor, which has no phrase for Heyzap and would let the entry be
        // skipped without this warning.
        if (entry.advertiser == AdvertiserType::Heyzap) {
            LogUtils::LogWarning(runtime, "AdsSDK add Heyzap. But ads not implement.");
            continue;
        }
        const char* phrase = phraseFor(entry.advertiser);
        if (!phrase) continue;
        LogUtils::LogWarning(runtime, "=================== AdsSDK " + std::to_string(i) + " " + phrase +
                                          " ===================");
        // A null result is not appended, so code walking the list meets no empty entry from here.
        if (auto adapter = makeAdapter(runtime, facade, entry))
            facade.AdsManagerList().push_back(std::move(adapter));
    }
}

}  // namespace kerbside

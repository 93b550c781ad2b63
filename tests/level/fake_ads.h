#pragma once
// An ad network that shows every interstitial at once and counts them, for the tests
// that check which adverts the controller asks for.

#include <memory>
#include <vector>

#include "ads/ad_types.h"
#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/core/runtime.h"

namespace kerbside::testing {

class FakeAds : public IAdsManager {
  public:
    // Pushes a fresh fake into the facade of `runtime` and returns it.
    static std::shared_ptr<FakeAds> install(Runtime& runtime) {
        auto ads = std::make_shared<FakeAds>();
        BaseMobileAdsSDKManager::Instance(runtime).AdsManagerList().push_back(ads);
        return ads;
    }

    int interstitials = 0;
    std::vector<AdsEventHandler> closes;

    bool BannerLoaded() override { return false; }
    bool InterLoaded() override { return true; }
    bool RewardLoaded() override { return false; }
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    bool ShowInter(AdsEventHandler callback) override {
        ++interstitials;
        closes.push_back(std::move(callback));
        return true;
    }
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler) override {
        if (callback) callback(false, false);
        return false;
    }
    AdvertiserType IsAdsType() override { return AdvertiserType::Admob; }
    std::int32_t Weight() override { return 1; }
};

}  // namespace kerbside::testing

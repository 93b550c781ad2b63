#pragma once
// ApplovinManager: the AppLovin MAX adapter. Identifiers: 3 SDK key, 0 banner unit,
// 1 interstitial unit, 2 rewarded unit. The units are made once the library reports it
// has started; until then nothing is ready.

#include <cstdint>
#include <memory>

#include "ads/ad_types.h"
#include "ads/adapters/applovin_parts.h"

namespace kerbside {

class ApplovinManager : public IAdsManager {
  public:
    ApplovinManager(Runtime& runtime, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::AppLovin; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<ApplovinBaner> banner;
    std::unique_ptr<ApplovinInter> inter;
    std::unique_ptr<ApplovinReward> reward;
    std::int32_t weight = 0;

  private:
    void onStarted();

    Runtime& runtime_;
    AdvertiserSettings entry_;
    MainThreadRelay relay_;
};

}  // namespace kerbside

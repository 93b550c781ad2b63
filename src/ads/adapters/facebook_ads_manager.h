#pragma once
// FacebookAdsManager: the Audience Network adapter. Identifiers: 3 test device,
// 0 banner placement, 1 interstitial placement, 2 rewarded placement. The network's
// library works through the facade's scene object, the one that outlives scene loads;
// without one nothing is made.

#include <cstdint>
#include <memory>

#include "ads/ad_types.h"
#include "ads/adapters/facebook_parts.h"
#include "engine/core/handle.h"

namespace kerbside {

class SceneObject;

class FacebookAdsManager : public IAdsManager {
  public:
    FacebookAdsManager(Runtime& runtime, Handle<SceneObject> facadeObject, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Facebook; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<FacebookBaner> banner;
    std::unique_ptr<FacebookInter> inter;
    std::unique_ptr<FacebookReward> reward;
    std::int32_t weight = 0;
};

}  // namespace kerbside

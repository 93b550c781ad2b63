#pragma once
// EngineVendorAdsManager: the adapter of the engine vendor's own ad network. Identifiers:
// 3 game id, 0 banner placement, 1 interstitial placement, 2 rewarded placement.
// Without a game id nothing starts and the weight stays 0. An advert that ends tells
// whether it was watched to its end: only then is the reward earned; an interstitial's
// callback hears true however it ended.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

class EngineVendorAdsManager : public IAdsManager {
  public:
    EngineVendorAdsManager(Runtime& runtime, const AdvertiserSettings& entry, bool testMode);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::EngineVendor; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<BannerSlot> banner;
    std::unique_ptr<FullScreenSlot> inter;
    std::unique_ptr<FullScreenSlot> reward;
    std::int32_t weight = 0;
};

}  // namespace kerbside

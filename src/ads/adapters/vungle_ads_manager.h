#pragma once
// VungleAdsManager: the Vungle adapter. Identifiers: 3 app id, 1 interstitial placement,
// 0 banner placement, 2 rewarded placement. Placements load once the library reports
// it has started; a placement counts as ready from its playable report on (a show does
// not take it back). A rewarded play asks before closing early; a finished rewarded
// placement always counts as earned.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

class VungleAdsManager : public IAdsManager {
  public:
    VungleAdsManager(Runtime& runtime, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Vungle; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<BannerSlot> banner;
    std::unique_ptr<FullScreenSlot> inter;
    std::unique_ptr<FullScreenSlot> reward;
    std::int32_t weight = 0;

  private:
    void onStarted();

    Runtime& runtime_;
    AdvertiserSettings entry_;
    MainThreadRelay relay_;
};

}  // namespace kerbside

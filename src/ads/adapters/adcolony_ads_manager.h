#pragma once
// AdcolonyAdsManager: the AdColony adapter. Identifiers: 3 app id, 1 interstitial zone,
// 0 banner zone, 2 rewarded zone. An advert is ready while it is held for its zone and
// has not expired; a show that finds none asks again only once the base wait has
// passed since the last request. Rewards come from the rewarded zone's reward event.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

class AdcolonyAdsManager : public IAdsManager {
  public:
    AdcolonyAdsManager(Runtime& runtime, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::AdColony; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<BannerSlot> banner;
    std::unique_ptr<FullScreenSlot> inter;
    std::unique_ptr<FullScreenSlot> reward;
    std::int32_t weight = 0;
};

}  // namespace kerbside

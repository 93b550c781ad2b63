#pragma once
// ChartboostManager: the Chartboost adapter. Identifiers: 0 app id, 1 app signature.
// Adverts are cached for one location (the saved "CBLocation", else the network's home
// screen); every show, shown or not, caches the next one. Rewards come from the
// completed-video event. Chartboost has no banners here.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

class ChartboostManager : public IAdsManager {
  public:
    ChartboostManager(Runtime& runtime, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Chartboost; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<FullScreenSlot> inter;
    std::unique_ptr<FullScreenSlot> reward;
    std::int32_t weight = 0;
    // Where adverts are cached and shown.
    std::string location;
};

}  // namespace kerbside

#pragma once
// IronsourceAdsManager: the ironSource adapter. Identifier 0 is the app key. The
// library is started with consent given, the device's advertising identifier as user
// id and the units it is to serve; it reloads rewarded videos by itself, the adapter
// asks for a new interstitial after each close. Rewards come from the network's
// rewarded event only.

#include <cstdint>
#include <memory>

#include "ads/ad_types.h"
#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

class IronsourceAdsManager : public IAdsManager {
  public:
    IronsourceAdsManager(Runtime& runtime, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Ironsource; }
    std::int32_t Weight() override { return weight; }

    std::unique_ptr<BannerSlot> banner;
    std::unique_ptr<FullScreenSlot> inter;
    std::unique_ptr<FullScreenSlot> reward;
    std::int32_t weight = 0;
};

}  // namespace kerbside

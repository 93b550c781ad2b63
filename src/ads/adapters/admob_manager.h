#pragma once
// AdmobManager: the AdMob adapter, in three parts (banner, interstitial, rewarded
// video) made with it. Identifiers: 0 banner unit, 1 interstitial unit, 2 rewarded unit.

#include <cstdint>
#include <memory>

#include "ads/ad_types.h"
#include "ads/adapters/admob_baner.h"
#include "ads/adapters/admob_inter.h"
#include "ads/adapters/admob_reward.h"

namespace kerbside {

class AdmobManager : public IAdsManager {
  public:
    AdmobManager(Runtime& runtime, const AdvertiserSettings& entry);

    bool BannerLoaded() override;
    bool InterLoaded() override;
    bool RewardLoaded() override;
    bool ShowBanner() override;
    void HideBanner() override;
    bool ShowInter(AdsEventHandler callback) override;
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override;
    AdvertiserType IsAdsType() override { return AdvertiserType::Admob; }
    std::int32_t Weight() override { return weight; }

    AdmobBaner banner;
    AdmobInter inter;
    AdmobReward reward;
    std::int32_t weight = 0;

  private:
    void startLibrary(Runtime& runtime, SimulatedNetwork& network);
};

}  // namespace kerbside

#pragma once
// An ad network for the controllers' tests: every interstitial and rewarded video goes on
// screen at once and stays there, its close callback kept, until the test ends it. The
// interstitials asked for are counted, for the tests that check which adverts a scene
// wants and when.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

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

    int interstitials = 0;  // asked for so far, closed or not
    std::vector<AdsEventHandler> interCloses;
    std::vector<RewardEventCloseHandler> rewardCloses;

    // Ends the newest rewarded video; `gotReward` says whether it was watched to the end.
    void finishReward(bool gotReward) {
        if (rewardCloses.empty()) {
            ADD_FAILURE() << "no rewarded video is on screen to finish";
            return;
        }
        RewardEventCloseHandler close = std::move(rewardCloses.back());
        rewardCloses.pop_back();
        close(true, gotReward);
    }
    // Closes every interstitial on screen, oldest first.
    void closeInters() {
        std::vector<AdsEventHandler> closes = std::move(interCloses);
        interCloses.clear();
        for (auto& close : closes) close(true);
    }

    bool BannerLoaded() override { return false; }
    bool InterLoaded() override { return true; }
    bool RewardLoaded() override { return true; }
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    bool ShowInter(AdsEventHandler callback) override {
        ++interstitials;
        interCloses.push_back(std::move(callback));
        return true;
    }
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler) override {
        rewardCloses.push_back(std::move(callback));
        return true;
    }
    AdvertiserType IsAdsType() override { return AdvertiserType::Admob; }
    std::int32_t Weight() override { return 1; }
};

}  // namespace kerbside::testing

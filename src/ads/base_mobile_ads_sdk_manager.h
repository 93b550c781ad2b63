#pragma once
// BaseMobileAdsSDKManager: the one advertising facade of a run. Game code asks it for
// three things only (start-up, an interstitial at a named placement, a rewarded video)
// and acts only in the callbacks, which arrive on the main thread, at most once per
// request. A request that finds no advert answers at once with failure.
//
// The facade is run-wide state: Instance(runtime) makes it on first use and it outlives
// every scene load. Callbacks from game components should be wrapped with boundTo()
// (engine/core/bound_callback.h) so that one arriving after its scene is gone is dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_types.h"

namespace kerbside {

class Runtime;

class BaseMobileAdsSDKManager {
public:
    explicit BaseMobileAdsSDKManager(Runtime& runtime);
    virtual ~BaseMobileAdsSDKManager();
    BaseMobileAdsSDKManager(const BaseMobileAdsSDKManager&) = delete;
    BaseMobileAdsSDKManager& operator=(const BaseMobileAdsSDKManager&) = delete;

    static BaseMobileAdsSDKManager& Instance(Runtime& runtime);

    // Fetch the configuration from `url` (path "/config"), set up, then callback(success) once.
    static void InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback, bool logger);

    std::vector<kerbside::AdvertiserSettings>& AdvertiserSettings();
    std::vector<std::shared_ptr<IAdsManager>>& AdsManagerList();
    bool isTestAdsMode() const;

    // An interstitial for the placement `eventName` if the placement rules allow it:
    // callback(true) when it closes, callback(false) when none could be shown.
    void ActionInter(const std::string& eventName, AdsEventHandler callback);
    void ActionInter(AdsEventHandler callback);
    // A rewarded video: callback(success, gotReward) once when it ends or cannot be shown.
    void ActionReward(RewardEventCloseHandler callback);
    void ActionReward(const std::string& eventName, RewardEventCloseHandler callback);

    // Straight through an adapter (the diagnostics screen); isNext asks for the next
    // adapter instead of the current one.
    void ShowInterstitial(AdsEventHandler callback, bool isNext);
    void ShowRewardedVideo(RewardEventCloseHandler callback, RewardEventHandler rewardCallback, bool isNext);
    void ShowBanner(bool isNext);
    void HideBanner();

    void addAnalyticListener(std::shared_ptr<IAnalyticListener> listener);

    // An advert covers the screen: the revive countdown holds while this is true.
    bool isAdOnScreen() const;

protected:
    Runtime& runtime_;

private:
    AdSettings settings_;
    std::vector<std::shared_ptr<IAdsManager>> adapters_;
    std::vector<std::shared_ptr<IAnalyticListener>> listeners_;
};

// The game's facade: its start-up wrapper turns the configuration into adapters (one per
// enabled entry, however often start-up runs) and then calls the game back.
class MobileAdsSDKManager : public BaseMobileAdsSDKManager {
public:
    using BaseMobileAdsSDKManager::BaseMobileAdsSDKManager;

    static void InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback, bool logger);
    static void InitSDK(Runtime& runtime, AdsEventHandler callback, bool logger);
    static void InitSDK(Runtime& runtime, bool logger);
};

}  // namespace kerbside

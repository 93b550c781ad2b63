#include "ads/base_mobile_ads_sdk_manager.h"

#include "engine/core/runtime.h"

// A first facade with no mediation yet: every request goes to the first adapter and
// answers at once with failure when there is none.

namespace kerbside {

BaseMobileAdsSDKManager::BaseMobileAdsSDKManager(Runtime& runtime) : runtime_(runtime) {}
BaseMobileAdsSDKManager::~BaseMobileAdsSDKManager() = default;

BaseMobileAdsSDKManager& BaseMobileAdsSDKManager::Instance(Runtime& runtime) {
    return runtime.service<MobileAdsSDKManager>();
}

void BaseMobileAdsSDKManager::InitSDK(Runtime& runtime, const std::string&, AdsEventHandler callback, bool) {
    Instance(runtime);
    if (callback) callback(true);
}

std::vector<AdvertiserSettings>& BaseMobileAdsSDKManager::AdvertiserSettings() { return settings_.advertiserSettings; }
std::vector<std::shared_ptr<IAdsManager>>& BaseMobileAdsSDKManager::AdsManagerList() { return adapters_; }
bool BaseMobileAdsSDKManager::isTestAdsMode() const { return settings_.isTestAdsMode; }

void BaseMobileAdsSDKManager::ActionInter(const std::string&, AdsEventHandler callback) { ShowInterstitial(std::move(callback), false); }
void BaseMobileAdsSDKManager::ActionInter(AdsEventHandler callback) { ShowInterstitial(std::move(callback), false); }
void BaseMobileAdsSDKManager::ActionReward(RewardEventCloseHandler callback) {
    ShowRewardedVideo(std::move(callback), nullptr, false);
}
void BaseMobileAdsSDKManager::ActionReward(const std::string&, RewardEventCloseHandler callback) {
    ShowRewardedVideo(std::move(callback), nullptr, false);
}

void BaseMobileAdsSDKManager::ShowInterstitial(AdsEventHandler callback, bool) {
    if (!adapters_.empty() && adapters_.front()->ShowInter(callback)) return;
    if (callback) callback(false);
}

void BaseMobileAdsSDKManager::ShowRewardedVideo(RewardEventCloseHandler callback, RewardEventHandler rewardCallback, bool) {
    RewardEventCloseHandler close = callback ? callback : [](bool, bool) {};
    RewardEventHandler reward = rewardCallback ? rewardCallback : [](bool, const std::string&, double) {};
    if (!adapters_.empty()) {
        adapters_.front()->ShowReward(close, reward);
        return;
    }
    close(false, false);
}

void BaseMobileAdsSDKManager::ShowBanner(bool) {
    if (!adapters_.empty()) adapters_.front()->ShowBanner();
}
void BaseMobileAdsSDKManager::HideBanner() {
    for (auto& adapter : adapters_) adapter->HideBanner();
}

void BaseMobileAdsSDKManager::addAnalyticListener(std::shared_ptr<IAnalyticListener> listener) {
    listeners_.push_back(std::move(listener));
}

bool BaseMobileAdsSDKManager::isAdOnScreen() const { return false; }

void MobileAdsSDKManager::InitSDK(Runtime& runtime, const std::string& url, AdsEventHandler callback, bool logger) {
    BaseMobileAdsSDKManager::InitSDK(runtime, url, std::move(callback), logger);
}
void MobileAdsSDKManager::InitSDK(Runtime& runtime, AdsEventHandler callback, bool logger) {
    InitSDK(runtime, "", std::move(callback), logger);
}
void MobileAdsSDKManager::InitSDK(Runtime& runtime, bool logger) { InitSDK(runtime, "", nullptr, logger); }

}  // namespace kerbside

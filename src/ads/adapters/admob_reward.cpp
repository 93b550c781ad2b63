/*
 * Runs one rewarded video at a time and answers two callbacks for each show: one for the reward
 * and one for the close. RequestRewarded replaces the unit and numbers the request, so events from
 * older units are ignored. Show() parks both callbacks, onEarned answers the first and records the
 * fact in gotReward, and onClosed passes that flag to the second. After a close the next video is
 * requested at once; otherwise IsLoaded() requests one when the throttle allows.
 */
#include "ads/adapters/admob_reward.h"

#include "ads/adapters/ad_log.h"
#include "ads/adapters/pending.h"
#include "ads/adapters/reload_throttle.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"

namespace kerbside {

AdmobReward::AdmobReward(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
    : TOTAL_TIME_RELOAD(static_cast<float>(StorePref::of(runtime).TimeReloadAds())),
      runtime_(runtime),
      network_(std::move(network)),
      relay_(runtime) {}

AdmobReward::~AdmobReward() {
    if (rewardBasedVideo) rewardBasedVideo->destroy();
}

void AdmobReward::CreateAndLoad(const std::string& publisherId) {
    REWARD_ID = publisherId;
    LogUtils::Log(runtime_, "AdmobReward Id: " + publisherId);
    // The identifier is stored even when blank, and RequestRewarded does not check it, so both of
    // its outside callers, this one and IsLoaded(), must do so first.
    if (!isConfiguredId(publisherId)) {
        LogUtils::LogError(runtime_, "AdmobReward REWARD_ID is blank.");
        return;
    }
    RequestRewarded();
}

void AdmobReward::RequestRewarded() {
    LogUtils::Log(runtime_, "AdmobReward Request Rewarded");
    lastReloadReward = OrvexUtils::Now(runtime_);
    if (rewardBasedVideo) rewardBasedVideo->destroy();
    // Every event handler below compares its captured number with the latest one. After a second
    // request, an event from the first finds 1 against 2 and does nothing, so it cannot grant a
    // reward for the newer video.
    const std::uint64_t generation = ++generation_;
    auto current = [this, generation] { return generation == generation_; };
    AdListener listener;
    listener.rewarded =
        relay_.wrap<const std::string&, double>([this, current](const std::string& type, double amount) {
            if (current()) onEarned(type, amount);
        });
    listener.loaded = relay_.wrap<>([this, current] {
        if (current()) LogUtils::Log(runtime_, "AdmobReward Loaded event received.");
    });
    listener.closed = relay_.wrap<>([this, current] {
        if (current()) onClosed();
    });
    listener.failedToLoad = relay_.wrap<const LoadError&>([this, current](const LoadError& e) {
        if (current()) LogUtils::LogError(runtime_, loadFailedLine("AdmobReward", e));
    });
    listener.failedToShow = relay_.wrap<const std::string&>([this, current](const std::string& message) {
        if (current()) onFailedToShow(message);
    });
    listener.opened = relay_.wrap<>([this, current] {
        if (current()) LogUtils::LogError(runtime_, "AdmobReward HandleRewardedAdOpening event received");
    });
    rewardBasedVideo = network_->createUnit(AdFormat::Rewarded, REWARD_ID, std::move(listener));
    rewardBasedVideo->load();
}

// May start a request as a side effect when no video is held and the wait is over. It still
// returns false in that case, so readiness shows only on a later call.
bool AdmobReward::IsLoaded() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        TOTAL_TIME_RELOAD = static_cast<float>(StorePref::of(runtime_).TimeReloadAds());
        return true;
    }
    if (reloadWaitOver(runtime_, "AdmobReward", lastReloadReward, TOTAL_TIME_RELOAD)) {
        if (isConfiguredId(REWARD_ID))
            RequestRewarded();
        else
            LogUtils::LogError(runtime_, "AdmobReward REWARD_ID is blank.");
    }
    return false;
}

bool AdmobReward::Show(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        LogUtils::Log(runtime_, "AdmobReward is showing");
        adsEventHandler = std::move(callback);
        rewardEventHandler = std::move(rewardCallback);
        // Reset for each show, so a reward earned in the previous video is not reported at this
        // one's close.
        gotReward = false;
        if (rewardBasedVideo->show()) return true;
        // The unit refused to show, so both callbacks are taken back and answered below instead of
        // waiting for events.
        callback = takePending(adsEventHandler);
        rewardCallback = takePending(rewardEventHandler);
    }
    LogUtils::LogError(runtime_, "AdmobReward not loaded. Click load to request an ad.");
    // The reward callback is answered before the close callback, the same order as when a reward
    // is earned and the video then closes.
    if (rewardCallback) rewardCallback(false, "", 0);
    if (callback) callback(false, false);
    return false;
}

void AdmobReward::onEarned(const std::string& type, double amount) {
    LogUtils::Log(runtime_, "AdmobReward Rewarded event received.");
    LogUtils::Log(runtime_, "AdmobReward HandleRewardedAdRewarded event received for " + amountText(amount) +
                                " " + type);
    // Kept until the close. If 5 "coins" are earned, the game gets reward(true, "coins", 5) now
    // and close(true, true) later. A video closed early gives only close(true, false), and its
    // reward callback is dropped without being called.
    gotReward = true;
    if (auto reward = takePending(rewardEventHandler)) reward(true, type, amount);
}

void AdmobReward::onClosed() {
    LogUtils::Log(runtime_, "AdmobReward Closed event received.");
    // The advert is over: a reward event arriving now belongs to nothing on screen.
    rewardEventHandler = nullptr;
    if (auto close = takePending(adsEventHandler)) close(true, gotReward);
    // Comes after the close callback. The new request number also cuts off any further events from
    // the video just closed.
    RequestRewarded();
}

void AdmobReward::onFailedToShow(const std::string& message) {
    LogUtils::LogError(runtime_,
                       "AdmobReward HandleRewardedAdFailedToShow event received with message: " + message);
    // The reward callback is dropped uncalled here, so the game learns of the failure from
    // close(false, false) alone.
    rewardEventHandler = nullptr;
    if (auto close = takePending(adsEventHandler)) close(false, false);
}

}  // namespace kerbside

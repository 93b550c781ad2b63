/*
 * Runs one full-screen advert through request, show and end, applying the network's rules at each
 * step. A request makes or reuses the advert, whose events come back through the relay on the main
 * thread. A show parks the game's callbacks and marks the advert as on screen; the reward, close
 * and failure handlers act only while that mark is set, and end() clears it before answering the
 * game.
 */
#include "ads/adapters/fullscreen_slot.h"

#include "ads/adapters/pending.h"
#include "ads/adapters/reload_throttle.h"
#include "ads/network/simulated_network.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"

namespace kerbside {

FullScreenSlot::FullScreenSlot(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network, AdFormat format,
                               Rules rules)
    : TOTAL_TIME_RELOAD(static_cast<float>(StorePref::of(runtime).TimeReloadAds())),
      runtime_(runtime),
      network_(std::move(network)),
      format_(format),
      rules_(std::move(rules)),
      relay_(runtime) {}

FullScreenSlot::~FullScreenSlot() {
    if (advert) advert->destroy();
}

void FullScreenSlot::CreateAndLoad(const std::string& id) {
    unitId = id;
    Request();
}

// The time is stamped when the request is made, not when it completes, so the throttle's wait
// counts from here. Unless the rules want a new advert each time, the existing one is loaded again
// and keeps its listener.
void FullScreenSlot::Request() {
    lastReload = OrvexUtils::Now(runtime_);
    if (rules_.newAdvertPerRequest || !advert) makeAdvert();
    advert->load();
}

void FullScreenSlot::makeAdvert() {
    if (advert) advert->destroy();
    AdListener listener;
    listener.rewarded = relay_.wrap<const std::string&, double>(
        [this](const std::string& type, double amount) { onRewarded(type, amount); });
    listener.loaded = relay_.wrap<>([this] { playable_ = true; });
    listener.closed = relay_.wrap<>([this] { onClosed(); });
    listener.failedToShow =
        relay_.wrap<const std::string&>([this](const std::string& m) { onFailedToShow(m); });
    advert = network_->createUnit(format_, unitId, std::move(listener));
    // Pairs with the last check in end(), which then makes no request of its own, so a close does
    // not lead to two loads.
    if (rules_.networkReloads) advert->setAutoReload(true);
}

// With the throttle rule this is more than a query: a ready answer resets the wait to the base,
// and a not-ready answer may send a request. That request cannot change the current answer, which
// is still false.
bool FullScreenSlot::IsLoaded() {
    if (rules_.stickyReady) return playable_;
    if (advert && advert->isLoaded() && !advert->isExpired()) {
        if (rules_.throttle) TOTAL_TIME_RELOAD = static_cast<float>(StorePref::of(runtime_).TimeReloadAds());
        return true;
    }
    if (rules_.throttle && reloadWaitOver(runtime_, rules_.part, lastReload, TOTAL_TIME_RELOAD)) Request();
    return false;
}

bool FullScreenSlot::ShowInter(AdsEventHandler callback) {
    if (advert && !advert->isExpired()) {
        interCallback_ = std::move(callback);
        // The callback and the mark are set before show(), so the advert's events find them in
        // place.
        onScreen_ = true;
        if (advert->show(rules_.showOptions)) {
            if (rules_.requestAfterShow) Request();
            return true;
        }
        onScreen_ = false;
        // A refused show takes the callback back and falls through to the path for no advert, so
        // the game hears false exactly once, after any new request has gone out.
        callback = takePending(interCallback_);
    }
    if (whenNotReady) whenNotReady();
    if (rules_.requestAfterShow) Request();
    if (callback) callback(false);
    return false;
}

bool FullScreenSlot::ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) {
    if (advert && !advert->isExpired()) {
        closeCallback_ = std::move(callback);
        rewardCallback_ = std::move(rewardCallback);
        gotReward = false;
        onScreen_ = true;
        if (advert->show(rules_.showOptions)) {
            if (rules_.requestAfterShow) Request();
            return true;
        }
        onScreen_ = false;
        callback = takePending(closeCallback_);
        rewardCallback = takePending(rewardCallback_);
    }
    if (whenNotReady) whenNotReady();
    if (rules_.requestAfterShow) Request();
    // The reward callback hears its refusal before the close callback, the same order as in a
    // finished show.
    if (rewardCallback) rewardCallback(false, "", 0);
    if (callback) callback(false, false);
    return false;
}

// Only the Event rule passes the network's type and amount to the game; the other rules answer
// later, from end(), with an empty type and 0.
void FullScreenSlot::onRewarded(const std::string& type, double amount) {
    if (!onScreen_) return;
    switch (rules_.reward) {
        case RewardSource::Event:
            gotReward = true;
            if (auto reward = takePending(rewardCallback_)) reward(true, type, amount);
            break;
        case RewardSource::WatchedEnd:
            gotReward = true;
            break;
        case RewardSource::Close:
            break;
    }
}

void FullScreenSlot::onClosed() {
    if (onScreen_) end(true);
}

void FullScreenSlot::onFailedToShow(const std::string& message) {
    if (!onScreen_) return;
    if (whenShowFailed) whenShowFailed(message);
    end(rules_.failedShowIsEnd);
}

void FullScreenSlot::end(bool closed) {
    // Cleared first, so a repeated close is ignored and a callback that starts another show does
    // not have its mark wiped afterwards.
    onScreen_ = false;
    if (format_ == AdFormat::Interstitial) {
        if (auto callback = takePending(interCallback_)) callback(closed);
    } else if (!closed) {
        rewardCallback_ = nullptr;
        if (auto close = takePending(closeCallback_)) close(false, false);
    } else {
        switch (rules_.reward) {
            case RewardSource::Event:
                // If the reward event came, this callback was already taken; if not, it is dropped
                // unheard and the close below reports gotReward as false.
                rewardCallback_ = nullptr;
                break;
            case RewardSource::Close:
                gotReward = true;
                if (auto reward = takePending(rewardCallback_)) reward(true, "", 0);
                break;
            case RewardSource::WatchedEnd:
                if (auto reward = takePending(rewardCallback_)) reward(gotReward, "", 0);
                break;
        }
        if (auto close = takePending(closeCallback_)) close(true, gotReward);
    }
    if (rules_.requestAfterClose && !rules_.networkReloads) Request();
}

}  // namespace kerbside

/*
 * Runs a cycle of request, show and close for one interstitial at a time. RequestInterstitial
 * replaces the held unit and numbers the request, so that only the newest unit's events act.
 * Show() parks the game's callback in adsEventHandler, and onClosed or onFailedToShow later takes
 * it out and answers it. A close requests the next advert directly, whereas IsLoaded() requests
 * one only when the reload throttle allows.
 */
#include "ads/adapters/admob_inter.h"

#include "ads/adapters/ad_log.h"
#include "ads/adapters/pending.h"
#include "ads/adapters/reload_throttle.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"

namespace kerbside {

AdmobInter::AdmobInter(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
    : TOTAL_TIME_RELOAD(static_cast<float>(StorePref::of(runtime).TimeReloadAds())),
      runtime_(runtime),
      network_(std::move(network)),
      relay_(runtime) {}

AdmobInter::~AdmobInter() {
    if (interstitial) interstitial->destroy();
}

void AdmobInter::CreateAndLoad(const std::string& publisherId) {
    INTERSTITIAL_ID = publisherId;
    LogUtils::Log(runtime_, "AdmobInter Id: " + publisherId);
    RequestInterstitial();
}

void AdmobInter::RequestInterstitial() {
    if (!isConfiguredId(INTERSTITIAL_ID)) {
        LogUtils::LogError(runtime_, "AdmobInter is blank.");
        return;
    }
    LogUtils::Log(runtime_, "AdmobInter RequestInterstitial");
    // Stamped when the request starts, not when it ends, so a failed load also counts towards the
    // throttle's wait.
    lastReloadInter = OrvexUtils::Now(runtime_);
    if (interstitial) interstitial->destroy();
    // Each listener below keeps its own copy of this number. If request 1 is replaced by request
    // 2, a late event from the first compares 1 with 2 and is dropped, so it cannot answer a
    // callback meant for the second.
    const std::uint64_t generation = ++generation_;
    auto current = [this, generation] { return generation == generation_; };
    AdListener listener;
    listener.loaded = relay_.wrap<>([this, current] {
        if (current()) LogUtils::Log(runtime_, "AdmobInter Loaded event received.");
    });
    listener.failedToLoad = relay_.wrap<const LoadError&>([this, current](const LoadError& e) {
        if (current()) LogUtils::LogError(runtime_, loadFailedLine("AdmobInter", e));
    });
    listener.opened = relay_.wrap<>([this, current] {
        if (current()) LogUtils::Log(runtime_, "AdmobInter Opened event received");
    });
    listener.closed = relay_.wrap<>([this, current] {
        if (current()) onClosed();
    });
    listener.failedToShow = relay_.wrap<const std::string&>([this, current](const std::string&) {
        if (current()) onFailedToShow();
    });
    interstitial = network_->createUnit(AdFormat::Interstitial, INTERSTITIAL_ID, std::move(listener));
    interstitial->load();
}

// More than a query: with no advert held, a call may start a new request. That call still returns
// false, and a later one sees the result.
bool AdmobInter::IsLoaded() {
    if (interstitial && interstitial->isLoaded()) {
        // Read again from the preferences, so the next wait follows the current setting.
        TOTAL_TIME_RELOAD = static_cast<float>(StorePref::of(runtime_).TimeReloadAds());
        return true;
    }
    if (reloadWaitOver(runtime_, "AdmobInter", lastReloadInter, TOTAL_TIME_RELOAD)) RequestInterstitial();
    return false;
}

bool AdmobInter::Show(AdsEventHandler callback) {
    if (interstitial && interstitial->isLoaded()) {
        LogUtils::Log(runtime_, "AdmobInter Interstitial is showing.");
        // Stored before show(), so the close and failure handlers find it whenever their events
        // arrive.
        adsEventHandler = std::move(callback);
        if (interstitial->show()) return true;
        // The unit refused to show, so the callback is taken back and answered below.
        callback = takePending(adsEventHandler);
    }
    LogUtils::LogError(runtime_, "AdmobInter is not ready yet.");
    // The caller hears of the failure twice: through the callback, before this returns, and
    // through the false result.
    if (callback) callback(false);
    return false;
}

void AdmobInter::onClosed() {
    LogUtils::Log(runtime_, "AdmobInter Close event received.");
    if (auto callback = takePending(adsEventHandler)) callback(true);
    RequestInterstitial();
}

void AdmobInter::onFailedToShow() {
    LogUtils::Log(runtime_, "AdmobInter OnAdFailedToShow event received");
    // The advert never played: the game hears so rather than waiting for a close.
    if (auto callback = takePending(adsEventHandler)) callback(false);
}

}  // namespace kerbside

/*
 * Keeps one banner view and tracks two separate facts about it: whether it has loaded (isLoaded)
 * and whether the game wants it on screen (isShowing). CreateAndLoad builds the view with its
 * listener, and network events come back through the relay to onLoaded and onFailedToLoad. Show()
 * succeeds only after a load event has been handled, while Hide() may be called at any time.
 */
#include "ads/adapters/admob_baner.h"

#include "ads/ad_types.h"
#include "ads/adapters/ad_log.h"
#include "ads/log_utils.h"
#include "ads/network/simulated_network.h"
#include "ads/orvex_utils.h"

namespace kerbside {

AdmobBaner::AdmobBaner(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
    : runtime_(runtime), network_(std::move(network)), relay_(runtime) {}

AdmobBaner::~AdmobBaner() {
    if (bannerView) bannerView->destroy();
}

void AdmobBaner::CreateAndLoad(const std::string& publisherId, std::int32_t position) {
    BANNER_ID = publisherId;
    // On a first call a blank identifier leaves bannerView null, so IsLoaded() stays false and
    // Show() refuses.
    if (!isConfiguredId(publisherId)) {
        LogUtils::LogError(runtime_, "AdmobBaner is blank.");
        return;
    }
    LogUtils::Log(runtime_, " AdmobBanner Id: " + publisherId);
    // Cleared before the new view is made, so the old view's readiness is not taken for the new
    // one's.
    isLoaded = false;
    if (bannerView) bannerView->destroy();
    BannerLayout layout;
    layout.top = position == 0;
    layout.adaptive = OrvexUtils::IsSmartBanner(runtime_);
    AdListener listener;
    listener.loaded = relay_.wrap<>([this] { onLoaded(); });
    listener.failedToLoad = relay_.wrap<const LoadError&>([this](const LoadError& e) { onFailedToLoad(e); });
    listener.opened =
        relay_.wrap<>([this] { LogUtils::Log(runtime_, "AdmobBaner HandleAdOpened event received"); });
    listener.closed =
        relay_.wrap<>([this] { LogUtils::Log(runtime_, "AdmobBaner HandleAdClosed event received"); });
    bannerView = network_->createUnit(AdFormat::Banner, publisherId, std::move(listener), layout);
    bannerView->load();
}

void AdmobBaner::onLoaded() {
    LogUtils::Log(runtime_, "AdmobBaner OnAdLoaded event received. ");
    // On a first load isShowing is still false, since Show() sets it only once loaded. A later
    // load event while the banner is on screen leaves it visible.
    if (!isShowing && bannerView) bannerView->setVisible(false);
    isLoaded = true;
}

void AdmobBaner::onFailedToLoad(const LoadError& error) {
    LogUtils::LogError(runtime_, loadFailedLine("AdmobBaner", error));
}

bool AdmobBaner::Show() {
    // IsLoaded() also proves bannerView is non-null for the call below. A refused Show() does not
    // set isShowing, so the caller must ask again once a banner arrives.
    if (!IsLoaded()) {
        LogUtils::LogError(runtime_, "AdmobBanner not loaded. Click load to request an ad.");
        return false;
    }
    LogUtils::Log(runtime_, "AdmobBanner are showing");
    isShowing = true;
    bannerView->setVisible(true);
    return true;
}

void AdmobBaner::Hide() {
    isShowing = false;
    if (bannerView) bannerView->setVisible(false);
}

bool AdmobBaner::IsLoaded() const {
    return bannerView && isLoaded;
}

}  // namespace kerbside

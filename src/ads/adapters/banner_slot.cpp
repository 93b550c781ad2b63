/*
 * Holds one banner view for an adapter and shows it only when it has loaded and the game has asked
 * for it. CreateAndLoad replaces the view, and its load event applies the wish kept in isShowing.
 */
#include "ads/adapters/banner_slot.h"

#include "ads/network/simulated_network.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"

namespace kerbside {

BannerSlot::BannerSlot(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
    : network_(std::move(network)), relay_(runtime) {}

BannerSlot::~BannerSlot() {
    if (view) view->destroy();
}

void BannerSlot::CreateAndLoad(const std::string& unitId, const BannerLayout& layout) {
    if (view) view->destroy();
    isLoaded = false;
    AdListener listener;
    listener.loaded = relay_.wrap<>([this] {
        // isShowing outlives a replaced view, so a banner reloaded while on screen reappears here
        // without another Show().
        if (view) view->setVisible(isShowing);
        isLoaded = true;
    });
    view = network_->createUnit(AdFormat::Banner, unitId, std::move(listener), layout);
    // Hidden until the load event decides, so an unloaded view does not appear.
    view->setVisible(false);
    view->load();
}

bool BannerSlot::Show() {
    if (!IsLoaded()) return false;
    isShowing = true;
    view->setVisible(true);
    return true;
}

void BannerSlot::Hide() {
    isShowing = false;
    if (view) view->setVisible(false);
}

bool BannerSlot::IsLoaded() const {
    return view && isLoaded;
}

// A stored position of 0 means top; any other value leaves top false.
BannerLayout bannerLayoutFor(Runtime& runtime) {
    BannerLayout layout;
    layout.top = StorePref::of(runtime).BanerPosition() == 0;
    return layout;
}

}  // namespace kerbside

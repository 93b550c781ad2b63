/*
 * Guards an adapter's calls into slots that may be null, so that the adapter's methods can forward
 * without checks of their own. A full-screen slot must also hold an advert before it is used,
 * while a banner slot needs only to exist.
 */
#pragma once
// What an adapter whose part was never made answers: nothing is ready, and a show
// answers at once with failure.

#include "ads/ad_types.h"
#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

template <class Slot>
bool slotReady(const std::unique_ptr<Slot>& slot) {
    return slot && slot->advert && slot->IsLoaded();
}

template <class Slot>
bool slotShowInter(const std::unique_ptr<Slot>& slot, AdsEventHandler callback) {
    // Hands the callback over to the slot; the failure call below is reached only when no slot
    // took it.
    if (slot && slot->advert) return slot->ShowInter(std::move(callback));
    if (callback) callback(false);
    return false;
}

template <class Slot>
bool slotShowReward(const std::unique_ptr<Slot>& slot, RewardEventCloseHandler callback,
                    RewardEventHandler rewardCallback) {
    if (slot && slot->advert) return slot->ShowReward(std::move(callback), std::move(rewardCallback));
    // Reward callback first, then close, as in a completed show. Each is tested because calling an
    // empty std::function throws.
    if (rewardCallback) rewardCallback(false, "", 0);
    if (callback) callback(false, false);
    return false;
}

template <class Slot>
bool bannerReady(const std::unique_ptr<Slot>& slot) {
    return slot && slot->IsLoaded();
}

template <class Slot>
bool bannerShow(const std::unique_ptr<Slot>& slot) {
    return slot && slot->Show();
}

template <class Slot>
void bannerHide(const std::unique_ptr<Slot>& slot) {
    if (slot) slot->Hide();
}

}  // namespace kerbside

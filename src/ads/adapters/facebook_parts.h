#pragma once
// The three parts of the Audience Network adapter. Each request makes a new advert and
// a close disposes the old one; a shown advert no longer counts as loaded. The
// interstitial's reload throttle runs when a show finds nothing, the rewarded video's
// in its readiness; closing the rewarded video always counts as earned.

#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"
#include "ads/adapters/reload_throttle.h"

namespace kerbside {

class FacebookBaner : public BannerSlot {
  public:
    using BannerSlot::BannerSlot;
};

class FacebookInter : public FullScreenSlot {
  public:
    FacebookInter(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
        : FullScreenSlot(runtime, std::move(network), AdFormat::Interstitial,
                         {.part = "FacebookInter", .newAdvertPerRequest = true}) {
        whenNotReady = [this] {
            if (reloadWaitOver(runtime_, "FacebookInter", lastReload, TOTAL_TIME_RELOAD)) Request();
        };
    }
};

class FacebookReward : public FullScreenSlot {
  public:
    FacebookReward(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
        : FullScreenSlot(runtime, std::move(network), AdFormat::Rewarded,
                         {.part = "FacebookReward",
                          .reward = RewardSource::Close,
                          .throttle = true,
                          .newAdvertPerRequest = true}) {}
};

}  // namespace kerbside

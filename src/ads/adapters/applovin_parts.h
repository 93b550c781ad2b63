#pragma once
// The three parts of the AppLovin MAX adapter. MAX reuses one ad unit for every load;
// readiness of the interstitial and the rewarded unit runs the reload throttle; closing
// the rewarded unit (of the network's rewarded-interstitial format) always counts as
// earned.

#include "ads/adapters/banner_slot.h"
#include "ads/adapters/fullscreen_slot.h"

namespace kerbside {

class ApplovinBaner : public BannerSlot {
  public:
    using BannerSlot::BannerSlot;
};

class ApplovinInter : public FullScreenSlot {
  public:
    ApplovinInter(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
        : FullScreenSlot(runtime, std::move(network), AdFormat::Interstitial,
                         {.part = "ApplovinInter", .throttle = true}) {}
};

class ApplovinReward : public FullScreenSlot {
  public:
    ApplovinReward(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network)
        : FullScreenSlot(runtime, std::move(network), AdFormat::Rewarded,
                         {.part = "ApplovinReward", .reward = RewardSource::Close, .throttle = true}) {}
};

}  // namespace kerbside

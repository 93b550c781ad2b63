#pragma once
// BannerSlot: the banner of the adapters other than AdMob's. A newer view replaces
// (and disposes) an older one; a banner stays hidden when it arrives unless the facade
// has asked for it, and Show() finds it only once it has loaded.

#include <memory>
#include <string>

#include "ads/adapters/main_thread_relay.h"
#include "ads/network/network_plans.h"

namespace kerbside {

class AdUnit;
class SimulatedNetwork;

class BannerSlot {
  public:
    BannerSlot(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network);
    ~BannerSlot();
    BannerSlot(const BannerSlot&) = delete;
    BannerSlot& operator=(const BannerSlot&) = delete;

    void CreateAndLoad(const std::string& unitId, const BannerLayout& layout);
    bool Show();
    void Hide();
    bool IsLoaded() const;

    std::shared_ptr<AdUnit> view;
    bool isLoaded = false;
    bool isShowing = false;

  private:
    std::shared_ptr<SimulatedNetwork> network_;
    MainThreadRelay relay_;
};

// Top when the saved position is 0, bottom for any other value.
BannerLayout bannerLayoutFor(Runtime& runtime);

}  // namespace kerbside

#pragma once
// AdmobBaner: the AdMob adapter's banner. The view is made and loaded once; a banner
// that arrives while the game has not asked for it is hidden at once, so it stays out
// of sight until Show().

#include <cstdint>
#include <memory>
#include <string>

#include "ads/adapters/main_thread_relay.h"

namespace kerbside {

class AdUnit;
class SimulatedNetwork;
struct LoadError;

class AdmobBaner {
  public:
    AdmobBaner(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network);
    ~AdmobBaner();
    AdmobBaner(const AdmobBaner&) = delete;
    AdmobBaner& operator=(const AdmobBaner&) = delete;

    // `position` is the network's position code: 0 top, 1 bottom.
    void CreateAndLoad(const std::string& publisherId, std::int32_t position);
    bool Show();
    void Hide();
    bool IsLoaded() const;

    std::string BANNER_ID;
    std::shared_ptr<AdUnit> bannerView;
    bool isLoaded = false;
    // The facade asked for the banner to be visible.
    bool isShowing = false;

  private:
    void onLoaded();
    void onFailedToLoad(const LoadError& error);

    Runtime& runtime_;
    std::shared_ptr<SimulatedNetwork> network_;
    MainThreadRelay relay_;
};

}  // namespace kerbside

#pragma once
// AdmobInter: the AdMob adapter's interstitial. Each request makes a new interstitial
// (the network's are used once); readiness runs the reload throttle; a close answers
// the game and asks for the next advert at once.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/main_thread_relay.h"

namespace kerbside {

class AdUnit;
class SimulatedNetwork;

class AdmobInter {
  public:
    AdmobInter(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network);
    ~AdmobInter();
    AdmobInter(const AdmobInter&) = delete;
    AdmobInter& operator=(const AdmobInter&) = delete;

    void CreateAndLoad(const std::string& publisherId);
    bool IsLoaded();
    bool Show(AdsEventHandler callback);

    std::string INTERSTITIAL_ID;
    std::shared_ptr<AdUnit> interstitial;
    AdsEventHandler adsEventHandler;
    float lastReloadInter = 0;
    float TOTAL_TIME_RELOAD = 0;

  private:
    void RequestInterstitial();
    void onClosed();
    void onFailedToShow();

    Runtime& runtime_;
    std::shared_ptr<SimulatedNetwork> network_;
    MainThreadRelay relay_;
    // Events of an interstitial replaced by a newer request are ignored.
    std::uint64_t generation_ = 0;
};

}  // namespace kerbside

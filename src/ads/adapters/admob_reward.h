#pragma once
// AdmobReward: the AdMob adapter's rewarded video. The reward callback follows the
// network's earned-reward event; the close callback says whether that event came
// before the close. A new rewarded advert is requested after each close.

#include <cstdint>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/main_thread_relay.h"

namespace kerbside {

class AdUnit;
class SimulatedNetwork;

class AdmobReward {
  public:
    AdmobReward(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network);
    ~AdmobReward();
    AdmobReward(const AdmobReward&) = delete;
    AdmobReward& operator=(const AdmobReward&) = delete;

    void CreateAndLoad(const std::string& publisherId);
    bool IsLoaded();
    bool Show(RewardEventCloseHandler callback, RewardEventHandler rewardCallback);

    std::shared_ptr<AdUnit> rewardBasedVideo;
    std::string REWARD_ID;
    RewardEventCloseHandler adsEventHandler;
    RewardEventHandler rewardEventHandler;
    bool gotReward = false;
    float lastReloadReward = 0;
    float TOTAL_TIME_RELOAD = 0;

  private:
    void RequestRewarded();
    void onEarned(const std::string& type, double amount);
    void onClosed();
    void onFailedToShow(const std::string& message);

    Runtime& runtime_;
    std::shared_ptr<SimulatedNetwork> network_;
    MainThreadRelay relay_;
    std::uint64_t generation_ = 0;
};

}  // namespace kerbside

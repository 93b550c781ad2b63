#pragma once
// FullScreenSlot: an interstitial or rewarded video of the adapters other than AdMob's,
// with the rules in which the networks differ: where the reward comes from, whether
// readiness runs the reload throttle, what follows a close or a show.
//
// Events count only while the slot's advert is on screen (from a show to its close or
// failure), so a network that repeats a close or sends its reward after the close
// cannot reach the game a second time. The pending callbacks belong to the advert on
// screen: a new show replaces them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ads/ad_types.h"
#include "ads/adapters/main_thread_relay.h"
#include "ads/network/network_plans.h"

namespace kerbside {

class AdUnit;
class SimulatedNetwork;

class FullScreenSlot {
  public:
    enum class RewardSource {
        Event,       // the network's reward event, before the close
        Close,       // closing counts as earned
        WatchedEnd,  // the reward event marks a video watched to its end; both callbacks hear it at the end
    };

    struct Rules {
        // Names the part in log lines, e.g. "ApplovinInter".
        std::string part;
        RewardSource reward = RewardSource::Event;
        // Readiness asks again after the reload throttle's wait.
        bool throttle = false;
        // Each request disposes the old advert and makes a new one.
        bool newAdvertPerRequest = false;
        bool requestAfterClose = true;
        // The network loads the next advert by itself after a close.
        bool networkReloads = false;
        // Every show, shown or not, asks for the next advert.
        bool requestAfterShow = false;
        // A show that fails on screen still ends as a close (the interstitial hears true).
        bool failedShowIsEnd = false;
        // Readiness is the network's "playable" report, which a show does not take back.
        bool stickyReady = false;
        ShowOptions showOptions;
    };

    FullScreenSlot(Runtime& runtime, std::shared_ptr<SimulatedNetwork> network, AdFormat format, Rules rules);
    virtual ~FullScreenSlot();
    FullScreenSlot(const FullScreenSlot&) = delete;
    FullScreenSlot& operator=(const FullScreenSlot&) = delete;

    void CreateAndLoad(const std::string& unitId);
    // Readiness: an advert is held and has not expired.
    bool IsLoaded();
    bool ShowInter(AdsEventHandler callback);
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback);
    void Request();

    // A show that found no advert; the adapter may ask again here.
    std::function<void()> whenNotReady;
    // The advert failed while on screen, with the network's message.
    std::function<void(const std::string&)> whenShowFailed;

    std::string unitId;
    std::shared_ptr<AdUnit> advert;
    bool gotReward = false;
    float lastReload = 0;
    float TOTAL_TIME_RELOAD = 0;

  protected:
    Runtime& runtime_;

  private:
    void makeAdvert();
    void onRewarded(const std::string& type, double amount);
    void onClosed();
    void onFailedToShow(const std::string& message);
    void end(bool closed);

    std::shared_ptr<SimulatedNetwork> network_;
    const AdFormat format_;
    const Rules rules_;
    MainThreadRelay relay_;
    bool onScreen_ = false;
    bool playable_ = false;
    AdsEventHandler interCallback_;
    RewardEventCloseHandler closeCallback_;
    RewardEventHandler rewardCallback_;
};

}  // namespace kerbside

#pragma once
// A headless runtime whose simulated networks answer at once and play adverts as
// scripted events, with the advertising clock in the test's hands.

#include <string>
#include <thread>
#include <vector>

#include "ads/ad_types.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "ads/orvex_utils.h"
#include "support/headless.h"

namespace kerbside::testing {

class AdapterTest : public HeadlessTest {
  protected:
    AdapterTest() {
        OrvexUtils::setClock(runtime, [this] { return clock; });
    }
    ~AdapterTest() override { OrvexUtils::setClock(runtime, nullptr); }

    SimulatedNetwork& network(const char* name) { return SimulatedNetworks::of(runtime).network(name); }

    // Loads answer inside load(); shows raise `steps` at once.
    SimulatedNetwork& scripted(const char* name,
                               std::vector<ShowStep> steps = {ShowStep::Opened, ShowStep::Rewarded,
                                                              ShowStep::Closed}) {
        SimulatedNetwork& n = network(name);
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
            n.setLoadPlan(f, LoadPlan{.delay = 0});
            n.setShowPlan(f, ShowPlan::scripted(steps));
        }
        return n;
    }

    // Network events raised on other threads have arrived and the main thread has run them.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            SimulatedNetworks::of(runtime).waitForWorkers();
            frames(1);
            if (runtime.mainThread().pending() == 0) return;
        }
    }

    static AdvertiserSettings entry(AdvertiserType type, std::vector<std::string> ids,
                                    std::int32_t weight = 10) {
        AdvertiserSettings e;
        e.advertiser = type;
        e.useSDK = true;
        e.weight = weight;
        for (auto& id : ids) e.infoList.push_back({id, ""});
        return e;
    }

    // What the game heard, and on which thread.
    struct Heard {
        std::vector<bool> inter;
        std::vector<std::pair<bool, bool>> closes;
        std::vector<bool> rewards;
        bool offMainThread = false;
    };

    AdsEventHandler interCallback() {
        return [this](bool success) {
            note();
            heard.inter.push_back(success);
        };
    }
    RewardEventCloseHandler closeCallback() {
        return [this](bool success, bool gotReward) {
            note();
            heard.closes.push_back({success, gotReward});
        };
    }
    RewardEventHandler rewardCallback() {
        return [this](bool success, const std::string&, double) {
            note();
            heard.rewards.push_back(success);
        };
    }

    float clock = 1000;
    Heard heard;
    const std::thread::id mainThread = std::this_thread::get_id();

  private:
    void note() {
        if (std::this_thread::get_id() != mainThread) heard.offMainThread = true;
    }
};

}  // namespace kerbside::testing

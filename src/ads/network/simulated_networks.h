#pragma once
// SimulatedNetworks: the ad networks of one run, by name, with the clock and workers
// they share and the banner views they keep on screen. The networks' libraries do not
// exist on this machine; these stand in for them, in the game as in tests.
//
//     SimulatedNetwork& admob = SimulatedNetworks::of(runtime).network("AdMob");
//     admob.setLoadPlan(AdFormat::Interstitial, {.succeeds = false, .delay = 0});
//
// Each frame, at its end, answers that have waited long enough are given and banner
// views are put on or taken off the screen.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace kerbside {

class BannerViews;
class NetworkScheduler;
class Runtime;
class SimulatedNetwork;

class SimulatedNetworks {
  public:
    explicit SimulatedNetworks(Runtime& runtime);
    ~SimulatedNetworks();
    SimulatedNetworks(const SimulatedNetworks&) = delete;
    SimulatedNetworks& operator=(const SimulatedNetworks&) = delete;

    static SimulatedNetworks& of(Runtime& runtime);

    SimulatedNetwork& network(std::string_view name);
    // Blocks until the events that networks raise on their own threads have been raised;
    // the next frame then delivers them. Tests use it to stay deterministic.
    void waitForWorkers();

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace kerbside

#pragma once
// SimulatedNetwork: one ad network's library as the adapters use it: started once with
// its keys (and, for some, test devices and an advertising identifier), then handing
// out AdUnits that load and show adverts. What the network does with each start, load
// and show follows its plans (network_plans.h): in the game the default plans, in tests
// whatever a test scripts. It counts what it was asked, so that tests can see when an
// adapter asked again.
//
// Reached through SimulatedNetworks::of(runtime).network(name). Thread-safe.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ads/network/ad_unit.h"
#include "ads/network/network_plans.h"

namespace kerbside {

class NetworkScheduler;
class Runtime;

class SimulatedNetwork : public std::enable_shared_from_this<SimulatedNetwork> {
  public:
    SimulatedNetwork(Runtime& runtime, std::string name, std::shared_ptr<NetworkScheduler> scheduler);

    const std::string& name() const { return name_; }

    // ---- the library -------------------------------------------------------------
    // `onStarted` hears the start-up report (unless the plan keeps it silent); throws
    // std::runtime_error when the plan says the library fails to start.
    void start(StartOptions options, std::function<void(const std::vector<AdapterStatus>&)> onStarted);
    bool started() const;
    StartOptions startOptions() const;
    void addTestDevice(const std::string& id);
    std::vector<std::string> testDevices() const;
    // The device's advertising identifier, which some networks take as the user id.
    std::string advertisingId() const;
    std::shared_ptr<AdUnit> createUnit(AdFormat format, std::string unitId, AdListener listener,
                                       BannerLayout layout = {});

    // ---- scripting -----------------------------------------------------------------
    void setStartPlan(StartPlan plan);
    void setLoadPlan(AdFormat format, LoadPlan plan);
    void setShowPlan(AdFormat format, ShowPlan plan);
    int loadRequests(AdFormat format) const;
    int unitsCreated(AdFormat format) const;
    // The newest unit of that format still alive, or null.
    std::shared_ptr<AdUnit> lastUnit(AdFormat format) const;
    std::vector<std::shared_ptr<AdUnit>> liveUnits(AdFormat format) const;

    // ---- used by the units -----------------------------------------------------------
    void runLoad(const std::shared_ptr<AdUnit>& unit);
    void runShow(const std::shared_ptr<AdUnit>& unit, const ShowOptions& options);

  private:
    static int slot(AdFormat format) { return static_cast<int>(format); }

    Runtime& runtime_;
    const std::string name_;
    std::shared_ptr<NetworkScheduler> scheduler_;

    mutable std::mutex mutex_;
    bool started_ = false;
    StartOptions startOptions_;
    StartPlan startPlan_;
    std::vector<std::string> testDevices_;
    LoadPlan loadPlans_[3];
    ShowPlan showPlans_[3];
    int loadRequests_[3] = {0, 0, 0};
    int unitsCreated_[3] = {0, 0, 0};
    std::vector<std::weak_ptr<AdUnit>> units_;
};

}  // namespace kerbside

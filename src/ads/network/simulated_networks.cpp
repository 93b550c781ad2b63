/*
 * Keeps one run's networks in a map by name and drives them from a hook that the runtime calls at
 * the end of a frame. The facade and the hook meet in one shared state: the hook first lets the
 * scheduler give the answers that are due, then gathers the live banners of each network and
 * passes them to the banner views. The hook holds that state weakly, so it does nothing once the
 * state is gone.
 */
#include "ads/network/simulated_networks.h"

#include <mutex>
#include <vector>

#include "ads/network/banner_views.h"
#include "ads/network/network_scheduler.h"
#include "ads/network/simulated_network.h"
#include "engine/core/runtime.h"

namespace kerbside {

struct SimulatedNetworks::Shared {
    explicit Shared(Runtime& r) : runtime(r) {}

    void endOfFrame() {
        scheduler->runDue(runtime.time().unscaledTime());
        std::vector<std::shared_ptr<AdUnit>> banners;
        {
            // Taken only after runDue(): an answer that called network() would need this same
            // mutex, which is not recursive, and would deadlock.
            std::lock_guard lock(mutex);
            for (auto& [name, network] : networks)
                for (auto& unit : network->liveUnits(AdFormat::Banner)) banners.push_back(unit);
        }
        banners_.sync(runtime, banners);
    }

    Runtime& runtime;
    std::shared_ptr<NetworkScheduler> scheduler = std::make_shared<NetworkScheduler>(runtime.workers());
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<SimulatedNetwork>, std::less<>> networks;
    BannerViews banners_;
};

SimulatedNetworks::SimulatedNetworks(Runtime& runtime) : shared_(std::make_shared<Shared>(runtime)) {
    std::weak_ptr<Shared> weak = shared_;
    runtime.addEndOfFrameHook([weak] {
        if (auto shared = weak.lock()) shared->endOfFrame();
    });
}

SimulatedNetworks::~SimulatedNetworks() {
    // The networks hold the scheduler too, so dropping this object's share would not by itself
    // stop it.
    shared_->scheduler->shutdown();
}

SimulatedNetworks& SimulatedNetworks::of(Runtime& runtime) {
    return runtime.service<SimulatedNetworks>();
}

SimulatedNetwork& SimulatedNetworks::network(std::string_view name) {
    std::lock_guard lock(shared_->mutex);
    auto it = shared_->networks.find(name);
    if (it == shared_->networks.end())
        it = shared_->networks
                 .emplace(std::string(name), std::make_shared<SimulatedNetwork>(
                                                 shared_->runtime, std::string(name), shared_->scheduler))
                 .first;
    return *it->second;
}

void SimulatedNetworks::waitForWorkers() {
    shared_->scheduler->waitForWorkers();
}

}  // namespace kerbside

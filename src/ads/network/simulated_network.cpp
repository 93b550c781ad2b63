/*
 * Plays the part of an ad library by following plans. start, runLoad and runShow each copy their
 * plan under mutex_ and raise their answers after releasing it, because an answer runs listener
 * code that may call the network again. Answers go out directly, through the scheduler's timers or
 * on a worker, as the plan says; an on-screen show is handed to HouseAdvert instead. Units own the
 * network while the network refers to them weakly, so neither keeps the other alive in a cycle.
 */
#include "ads/network/simulated_network.h"

#include <stdexcept>

#include "ads/network/house_advert.h"
#include "ads/network/network_scheduler.h"
#include "engine/core/runtime.h"

namespace kerbside {

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    // Reached only by a value that is none of the three enumerators, such as one cast from an
    // integer.
    return "unknown";
}

SimulatedNetwork::SimulatedNetwork(Runtime& runtime, std::string name,
                                   std::shared_ptr<NetworkScheduler> scheduler)
    : runtime_(runtime), name_(std::move(name)), scheduler_(std::move(scheduler)) {}

void SimulatedNetwork::start(StartOptions options,
                             std::function<void(const std::vector<AdapterStatus>&)> onStarted) {
    StartPlan plan;
    {
        std::lock_guard lock(mutex_);
        plan = startPlan_;
        startOptions_ = std::move(options);
        // The options are already stored when this throws, but started_ is not yet set, so a
        // refused first start can still be inspected through startOptions while started stays
        // false.
        if (plan.throws)
            throw std::runtime_error(name_ + " library failed to start: the application key was refused");
        started_ = true;
    }
    // A silent plan still counts as started; only the report is left out.
    if (!plan.reports || !onStarted) return;
    std::vector<AdapterStatus> statuses = plan.statuses;
    // A network that mediates no others reports a single entry, its own name marked ready.
    if (statuses.empty()) statuses.push_back({name_, true});
    auto report = [onStarted = std::move(onStarted), statuses = std::move(statuses)] { onStarted(statuses); };
    if (plan.fromWorkerThread)
        scheduler_->onWorker(std::move(report));
    else
        report();
}

bool SimulatedNetwork::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

StartOptions SimulatedNetwork::startOptions() const {
    std::lock_guard lock(mutex_);
    return startOptions_;
}

void SimulatedNetwork::addTestDevice(const std::string& id) {
    std::lock_guard lock(mutex_);
    testDevices_.push_back(id);
}

std::vector<std::string> SimulatedNetwork::testDevices() const {
    std::lock_guard lock(mutex_);
    return testDevices_;
}

// The simulated device's identifier: one device, whichever network asks.
std::string SimulatedNetwork::advertisingId() const {
    return "3f6c2b1e-5d4a-4e8f-9b7c-0a1d2e3f4a5b";
}

std::shared_ptr<AdUnit> SimulatedNetwork::createUnit(AdFormat format, std::string unitId, AdListener listener,
                                                     BannerLayout layout) {
    // shared_from_this requires the network itself to be owned by a shared_ptr. The caller
    // receives the owning pointer to the unit and must keep it, since units_ does not keep the
    // unit alive.
    auto unit =
        std::make_shared<AdUnit>(shared_from_this(), format, std::move(unitId), std::move(listener), layout);
    std::lock_guard lock(mutex_);
    ++unitsCreated_[slot(format)];
    // Clears out entries whose units are gone. The rest keep their order of creation, which
    // lastUnit relies on, and unitsCreated_ goes on counting the ones removed.
    std::erase_if(units_, [](const std::weak_ptr<AdUnit>& u) { return u.expired(); });
    units_.push_back(unit);
    return unit;
}

void SimulatedNetwork::setStartPlan(StartPlan plan) {
    std::lock_guard lock(mutex_);
    startPlan_ = std::move(plan);
}

// Applies to loads requested from now on; a load already waiting answers by the copy of the plan
// it took when it was requested.
void SimulatedNetwork::setLoadPlan(AdFormat format, LoadPlan plan) {
    std::lock_guard lock(mutex_);
    loadPlans_[slot(format)] = std::move(plan);
}

void SimulatedNetwork::setShowPlan(AdFormat format, ShowPlan plan) {
    std::lock_guard lock(mutex_);
    showPlans_[slot(format)] = std::move(plan);
}

int SimulatedNetwork::loadRequests(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return loadRequests_[slot(format)];
}

int SimulatedNetwork::unitsCreated(AdFormat format) const {
    std::lock_guard lock(mutex_);
    return unitsCreated_[slot(format)];
}

std::vector<std::shared_ptr<AdUnit>> SimulatedNetwork::liveUnits(AdFormat format) const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<AdUnit>> out;
    // destroyed locks the unit's mutex while this network's is held. The order must stay network
    // first, then unit, which is why AdUnit releases its own lock before calling runLoad or
    // runShow; the reverse order could deadlock. The pointers returned keep their units alive for
    // as long as the caller holds them.
    for (const auto& weak : units_)
        if (auto unit = weak.lock(); unit && unit->format() == format && !unit->destroyed())
            out.push_back(unit);
    return out;
}

std::shared_ptr<AdUnit> SimulatedNetwork::lastUnit(AdFormat format) const {
    auto units = liveUnits(format);
    // The newest unit of the format that is neither freed nor destroyed, or null when there is
    // none.
    return units.empty() ? nullptr : units.back();
}

void SimulatedNetwork::runLoad(const std::shared_ptr<AdUnit>& unit) {
    LoadPlan plan;
    {
        std::lock_guard lock(mutex_);
        // Counted before the plan is consulted, so a silent load shows up in loadRequests as well.
        ++loadRequests_[slot(unit->format())];
        plan = loadPlans_[slot(unit->format())];
    }
    if (plan.silent) return;
    // A weak pointer lets a unit be freed while its answer is pending; the answer then does
    // nothing.
    std::weak_ptr<AdUnit> weak = unit;
    auto answer = [weak, plan] {
        auto u = weak.lock();
        if (!u) return;
        if (plan.succeeds)
            u->emitLoaded();
        else
            u->emitLoadFailed(plan.error);
    };
    // With the clock at 12 and a delay of 1, the answer is due at 13 and goes out in the first
    // runDue to reach that time. With no delay and no worker it is raised before load returns.
    if (plan.delay > 0)
        scheduler_->at(scheduler_->now() + plan.delay, plan.fromWorkerThread, std::move(answer));
    else if (plan.fromWorkerThread)
        scheduler_->onWorker(std::move(answer));
    else
        answer();
}

void SimulatedNetwork::runShow(const std::shared_ptr<AdUnit>& unit, const ShowOptions& options) {
    ShowPlan plan;
    {
        std::lock_guard lock(mutex_);
        plan = showPlans_[slot(unit->format())];
    }
    if (plan.onScreen) {
        // AdUnit::show has already used up the advert and will return true, so a missing scene can
        // only be reported as an event. It arrives before show returns.
        if (!HouseAdvert::open(runtime_, unit, plan, options))
            unit->emitFailedToShow("there is no scene to show the " + name_ + " advert in");
        return;
    }
    std::weak_ptr<AdUnit> weak = unit;
    auto raise = [weak, plan] {
        auto u = weak.lock();
        if (!u) return;
        // Steps are raised exactly as listed, with no check of order or repeats, so a plan can
        // send Closed twice or Rewarded after Closed. If a callback destroys the unit, the steps
        // that follow raise nothing.
        for (ShowStep step : plan.steps) {
            switch (step) {
                case ShowStep::Opened:
                    u->emitOpened();
                    break;
                case ShowStep::Rewarded:
                    u->emitRewarded(plan.rewardType, plan.rewardAmount);
                    break;
                case ShowStep::Closed:
                    u->emitClosed();
                    break;
                case ShowStep::FailedToShow:
                    u->emitFailedToShow("the advert could not be played");
                    break;
            }
        }
    };
    if (plan.fromWorkerThread)
        scheduler_->onWorker(std::move(raise));
    else
        raise();
}

}  // namespace kerbside

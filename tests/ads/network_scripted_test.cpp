/*
 * Scripts a simulated network and checks that its units do as they were told. A load plan says
 * whether, when and on which thread a load answers; a show plan lists the steps a show raises.
 * Plans are set before the load or show they govern. The listener's callbacks all end in one list
 * guarded by a mutex, since worker threads may write to it, and the tests compare that list once
 * time has passed or the workers are done.
 */
#include <atomic>
#include <thread>

#include "ads/network/ad_unit.h"
#include "ads/network/simulated_network.h"
#include "ads/network/simulated_networks.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// The scripted side of a simulated network: what tests make a network do.
class ScriptedNetworkTest : public HeadlessTest {
  protected:
    SimulatedNetwork& net = SimulatedNetworks::of(runtime).network("AdColony");

    std::shared_ptr<AdUnit> unit(AdFormat format = AdFormat::Interstitial) {
        AdListener listener;
        listener.loaded = [this] { note("loaded"); };
        listener.failedToLoad = [this](const LoadError& e) {
            // A missing message is written as a question mark, so the text keeps its shape:
            // "failed No fill / Request failed".
            note("failed " + e.message.value_or("?") + " / " + e.eventText);
        };
        listener.opened = [this] { note("opened"); };
        listener.rewarded = [this](const std::string& type, double amount) {
            note("rewarded " + type + " " + std::to_string(static_cast<int>(amount)));
        };
        listener.closed = [this] { note("closed"); };
        listener.failedToShow = [this](const std::string&) { note("failedToShow"); };
        return net.createUnit(format, "zone", listener);
    }

    void note(const std::string& what) {
        std::lock_guard lock(mutex);
        // Once set it stays set: it tells that at least one event came from another thread, not
        // which.
        if (std::this_thread::get_id() != main) offMain = true;
        events.push_back(what);
    }

    std::mutex mutex;
    // The tests read this without the lock, so any worker has to be joined or waited for first.
    std::vector<std::string> events;
    bool offMain = false;
    const std::thread::id main = std::this_thread::get_id();
};

TEST_F(ScriptedNetworkTest, ALoadFailsAfterItsDelayWithTheNetworksError) {
    net.setLoadPlan(AdFormat::Interstitial,
                    LoadPlan{.succeeds = false, .delay = 2, .error = {"No fill", "Request failed"}});
    auto u = unit();
    u->load();
    // With a delay of 2, nothing may come at 1.5 seconds and the failure must be there at 2.5.
    simulate(1.5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(u->isLoading());
    simulate(1);
    EXPECT_EQ(events, std::vector<std::string>{"failed No fill / Request failed"});
    EXPECT_FALSE(u->isLoaded());
    // A failed load is not tried again by itself.
    EXPECT_EQ(net.loadRequests(AdFormat::Interstitial), 1);
}

TEST_F(ScriptedNetworkTest, ScriptedShowsRaiseTheirStepsFromAnotherThreadWhenAsked) {
    net.setLoadPlan(AdFormat::Rewarded, LoadPlan{.delay = 0, .fromWorkerThread = true});
    net.setShowPlan(AdFormat::Rewarded,
                    ShowPlan::scripted({ShowStep::Opened, ShowStep::Rewarded, ShowStep::Closed}, true));
    auto u = unit(AdFormat::Rewarded);
    u->load();
    // The load answers on a worker even with no delay, so isLoaded means nothing until the worker
    // has finished.
    SimulatedNetworks::of(runtime).waitForWorkers();
    ASSERT_TRUE(u->isLoaded());
    ASSERT_TRUE(u->show());
    EXPECT_FALSE(u->show());  // used up
    SimulatedNetworks::of(runtime).waitForWorkers();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opened", "rewarded coins 1", "closed"}));
    EXPECT_TRUE(offMain);
}

TEST_F(ScriptedNetworkTest, ASilentNetworkAnswersOnlyWhenTheTestRaisesTheEvent) {
    net.setLoadPlan(AdFormat::Interstitial, LoadPlan{.silent = true});
    auto u = unit();
    u->load();
    simulate(5);
    EXPECT_TRUE(events.empty());
    // Raising the event must change the unit's state as well as call the listener. The join comes
    // first so that both can be read.
    std::thread([&] { u->emitLoaded(); }).join();
    EXPECT_TRUE(u->isLoaded());
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(ScriptedNetworkTest, ADestroyedUnitRaisesNothing) {
    net.setLoadPlan(AdFormat::Interstitial, LoadPlan{.delay = 1});
    auto u = unit();
    u->load();
    // Destroyed with its load still pending: neither the late answer nor a raised event may reach
    // the listener, although the test still holds the unit.
    u->destroy();
    simulate(2);
    u->emitClosed();
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(u->show());
    EXPECT_EQ(net.lastUnit(AdFormat::Interstitial), nullptr);
}

TEST_F(ScriptedNetworkTest, ANetworkThatReloadsByItselfLoadsAgainAfterAClose) {
    net.setLoadPlan(AdFormat::Rewarded, LoadPlan{.delay = 0});
    net.setShowPlan(AdFormat::Rewarded, ShowPlan::scripted({ShowStep::Opened, ShowStep::Closed}));
    auto u = unit(AdFormat::Rewarded);
    u->setAutoReload(true);
    u->load();
    // No time passes between these calls: with a delay of 0 the load is answered inside load().
    ASSERT_TRUE(u->show());
    EXPECT_TRUE(u->isLoaded());
    // One request from the test and one the unit made after its close.
    EXPECT_EQ(u->loadRequests(), 2);
}

TEST_F(ScriptedNetworkTest, TheLibraryRecordsHowItWasStarted) {
    StartOptions options;
    options.appKey = "key";
    std::vector<AdapterStatus> reported;
    // The list is read straight after this call, so the report must arrive before start returns.
    net.start(options, [&](const std::vector<AdapterStatus>& s) { reported = s; });
    EXPECT_TRUE(net.started());
    EXPECT_EQ(net.startOptions().appKey, "key");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].name, "AdColony");

    net.setStartPlan(StartPlan{.throws = true});
    EXPECT_THROW(net.start({}, nullptr), std::runtime_error);
}

}  // namespace
}  // namespace kerbside::testing

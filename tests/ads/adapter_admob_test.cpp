/*
 * Runs AdmobManager over a simulated network and checks what the game hears, what is logged and
 * how many loads are requested. AdmobTest scripts the network before an adapter exists, and plans
 * for the start or the first load must be set before make(), because building the adapter already
 * uses them. The fixture's callbacks write into `heard`, settle() lets pending answers arrive, and
 * moving `clock` by hand drives the reload throttle. AdmobOnScreenTest keeps the default plans, so
 * there adverts need simulated time and are closed through the scene.
 */
#include "ads/adapters/admob_manager.h"

#include "adapter_test_fixture.h"
#include "ads/adapters/network_names.h"
#include "ads/store_pref.h"
#include "engine/ui/ui.h"
#include "state/saved_keys.h"

namespace kerbside::testing {
namespace {

class AdmobTest : public AdapterTest {
  protected:
    AdmobTest() : admob(scripted(networks::kAdmob)) {}

    // The identifiers go in the order banner, interstitial, rewarded, and 7 is the weight that
    // Weight() hands back. Settling here means the start and the first loads have been answered
    // before a test looks at the adapter.
    std::unique_ptr<AdmobManager> make(std::vector<std::string> ids = {"banner-unit", "inter-unit",
                                                                       "reward-unit"}) {
        auto adapter =
            std::make_unique<AdmobManager>(runtime, entry(AdvertiserType::Admob, std::move(ids), 7));
        settle();
        return adapter;
    }

    SimulatedNetwork& admob;
};

TEST_F(AdmobTest, DisabledInterstitialIsBlankAtEachRequestWhileTheRewardedVideoWorks) {
    auto adapter = make({"banner-unit", "disable", "reward-unit"});
    // Building the adapter already tries the interstitial once, so the count starts at 1; the
    // three InterLoaded calls below bring it to 4.
    EXPECT_EQ(runtime.log().count("AdmobInter is blank."), 1u);
    for (int i = 0; i < 3; ++i) {
        // Far beyond the reload wait, so it is the disabled identifier and not the throttle that
        // holds the request back.
        clock += 10000;
        EXPECT_FALSE(adapter->InterLoaded());
    }
    EXPECT_EQ(runtime.log().count("AdmobInter is blank."), 4u);
    EXPECT_EQ(admob.loadRequests(AdFormat::Interstitial), 0);
    // A refused show still answers its callback, with false, so the game is not left waiting for
    // an advert that will not come.
    EXPECT_FALSE(adapter->ShowInter(interCallback()));
    EXPECT_EQ(heard.inter, std::vector<bool>{false});

    ASSERT_TRUE(adapter->RewardLoaded());
    EXPECT_TRUE(adapter->ShowReward(closeCallback(), rewardCallback()));
    settle();
    // The second flag of a close says whether the reward was earned. The first is true here and
    // false when the advert failed to show, as in the FailedToShow row further down.
    EXPECT_EQ(heard.closes, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(adapter->Weight(), 7);
}

TEST_F(AdmobTest, DisableBannerAdsMakesNoBannerView) {
    // Must be set before make(), since the adapter decides whether to create its banner view while
    // it is being built.
    StorePref::of(runtime).setDisableBannerAds(true);
    auto adapter = make();
    EXPECT_EQ(adapter->banner.bannerView, nullptr);
    EXPECT_EQ(admob.unitsCreated(AdFormat::Banner), 0);
    EXPECT_FALSE(adapter->BannerLoaded());
    EXPECT_FALSE(adapter->ShowBanner());
    EXPECT_TRUE(logged("AdmobBanner not loaded. Click load to request an ad."));
}

TEST_F(AdmobTest, ABannerThatLoadsWhileHiddenStaysHidden) {
    // A silent plan leaves the load unanswered, so the test itself picks the moment with
    // emitLoaded, before ShowBanner has been called.
    admob.setLoadPlan(AdFormat::Banner, LoadPlan{.silent = true});
    auto adapter = make();
    auto view = adapter->banner.bannerView;
    ASSERT_NE(view, nullptr);
    view->emitLoaded();
    settle();
    EXPECT_TRUE(logged("AdmobBaner OnAdLoaded event received. "));
    EXPECT_TRUE(adapter->BannerLoaded());
    // Loaded and visible are separate states: the loaded event alone must not put the banner over
    // the game, and after ShowBanner a refresh must not take it away.
    EXPECT_FALSE(view->visible());

    EXPECT_TRUE(adapter->ShowBanner());
    EXPECT_TRUE(view->visible());
    view->emitLoaded();  // the view refreshing its advert
    settle();
    EXPECT_TRUE(view->visible());

    adapter->HideBanner();
    EXPECT_FALSE(view->visible());
}

TEST_F(AdmobTest, BannerPositionAndSizeFollowTheSettings) {
    // Position 0 is the top of the screen, as the layout check below shows.
    StorePref::of(runtime).setBanerPosition(0);
    StorePref::of(runtime).setSmartBanner(false);
    auto adapter = make();
    EXPECT_TRUE(adapter->banner.bannerView->layout().top);
    EXPECT_FALSE(adapter->banner.bannerView->layout().adaptive);
    EXPECT_TRUE(logged(" AdmobBanner Id: banner-unit"));
}

TEST_F(AdmobTest, ARewardClosedBeforeTheEarnedEventEndsWithoutTheReward) {
    // The close ends the show, so the Rewarded event that follows it is dropped: the close reports
    // false for the reward and the reward callback is not called.
    admob.setShowPlan(AdFormat::Rewarded,
                      ShowPlan::scripted({ShowStep::Opened, ShowStep::Closed, ShowStep::Rewarded}));
    auto adapter = make();
    ASSERT_TRUE(adapter->ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.closes, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(heard.rewards.empty());
    EXPECT_TRUE(logged("AdmobReward Closed event received."));
}

TEST_F(AdmobTest, AnEarnedRewardIsReportedWithItsAmountBeforeTheClose) {
    auto adapter = make();
    ASSERT_TRUE(adapter->ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.rewards, std::vector<bool>{true});
    EXPECT_EQ(heard.closes, (std::vector<std::pair<bool, bool>>{{true, true}}));
    EXPECT_TRUE(logged("AdmobReward HandleRewardedAdRewarded event received for 1 coins"));
    EXPECT_TRUE(logged("AdmobReward Request Rewarded"));
    // One request came from building the adapter and one from the close. The clock has not moved
    // in between, so this reload does not wait for the throttle.
    EXPECT_EQ(admob.loadRequests(AdFormat::Rewarded), 2);  // a new one at once after the close
}

// The reload throttle in numbers: a unit that keeps failing is asked for again after
// more than 30 s, then 90, 270, 810; the first ready answer puts the wait back to 30.
TEST_F(AdmobTest, TheReloadWaitTriplesWhileLoadsFailAndResetsOnTheFirstReadyAnswer) {
    admob.setLoadPlan(AdFormat::Interstitial, LoadPlan{.succeeds = false, .delay = 0});
    auto adapter = make();
    ASSERT_EQ(admob.loadRequests(AdFormat::Interstitial), 1);
    int requests = 1;
    // Each wait counts from the latest request. In the first round 30 s is not enough, 30.5 s is,
    // and the wait becomes 90; the next round then needs more than 90 s from that request.
    for (float wait : {30.0f, 90.0f, 270.0f, 810.0f}) {
        clock += wait;  // exactly the wait: not more than it
        EXPECT_FALSE(adapter->InterLoaded());
        EXPECT_EQ(admob.loadRequests(AdFormat::Interstitial), requests) << "asked again at " << wait << " s";
        clock += 0.5f;
        EXPECT_FALSE(adapter->InterLoaded());
        EXPECT_EQ(admob.loadRequests(AdFormat::Interstitial), ++requests)
            << "not asked after " << wait << " s";
        // The first number is the wait that was due and the second stays at the base of 30, so the
        // second round logs "90s from: 30s".
        EXPECT_TRUE(logged("AdmobInter not loaded. You have done " + std::to_string(static_cast<int>(wait)) +
                           "s from: 30s to reload."));
    }
    // The fourth retry tripled 810 to 2430, which is why the clock moves by 2431 below before the
    // next request is expected.
    EXPECT_FLOAT_EQ(adapter->inter.TOTAL_TIME_RELOAD, 2430);

    admob.setLoadPlan(AdFormat::Interstitial, LoadPlan{.delay = 0});
    clock += 2431;
    EXPECT_FALSE(adapter->InterLoaded());  // asks again; the answer is there at once
    settle();
    EXPECT_TRUE(adapter->InterLoaded());
    EXPECT_FLOAT_EQ(adapter->inter.TOTAL_TIME_RELOAD, 30);
}

TEST_F(AdmobTest, TheRewardedThrottleLogsItsOwnLine) {
    admob.setLoadPlan(AdFormat::Rewarded,
                      LoadPlan{.succeeds = false, .delay = 0, .error = {std::nullopt, "timeout"}});
    auto adapter = make();
    EXPECT_TRUE(logged("AdmobReward Failed event received with message: timeout"));
    // One second past the wait. The line still says 30s: it prints the wait, not the 31 s that
    // went by.
    clock += 31;
    EXPECT_FALSE(adapter->RewardLoaded());
    EXPECT_TRUE(logged("AdmobReward not loaded. You have done 30s from: 30s to reload."));
    EXPECT_EQ(admob.loadRequests(AdFormat::Rewarded), 2);
}

// One row of the table: the events the network sends for a rewarded show, the thread they come
// from, and the exact closes and rewards the game must have heard afterwards.
struct MisbehavingNetwork {
    const char* name;
    std::vector<ShowStep> steps;
    bool fromWorkerThread;
    std::vector<std::pair<bool, bool>> closes;
    std::vector<bool> rewards;
};

class AdmobMisbehaving : public AdmobTest, public ::testing::WithParamInterface<MisbehavingNetwork> {};

// Whatever the network sends, the game hears each callback at most once, on the main thread.
TEST_P(AdmobMisbehaving, NeverPaysTwice) {
    const MisbehavingNetwork& c = GetParam();
    admob.setShowPlan(AdFormat::Rewarded, ShowPlan::scripted(c.steps, c.fromWorkerThread));
    auto adapter = make();
    ASSERT_TRUE(adapter->ShowReward(closeCallback(), rewardCallback()));
    settle();
    // A second round gives late or repeated events another chance to arrive before the counts are
    // compared.
    settle();
    EXPECT_EQ(heard.closes, c.closes);
    EXPECT_EQ(heard.rewards, c.rewards);
    EXPECT_FALSE(heard.offMainThread);
}

using S = ShowStep;
// With no events at all neither callback runs, and a failed show followed by a close gives one
// {false, false}. The names become test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, AdmobMisbehaving,
    ::testing::Values(
        MisbehavingNetwork{
            "RewardTwice", {S::Opened, S::Rewarded, S::Rewarded, S::Closed}, false, {{true, true}}, {true}},
        MisbehavingNetwork{
            "CloseTwice", {S::Opened, S::Rewarded, S::Closed, S::Closed}, false, {{true, true}}, {true}},
        MisbehavingNetwork{
            "CloseBeforeReward", {S::Opened, S::Closed, S::Rewarded}, false, {{true, false}}, {}},
        MisbehavingNetwork{"Nothing", {}, false, {}, {}},
        MisbehavingNetwork{"FromAnotherThread",
                           {S::Opened, S::Rewarded, S::Rewarded, S::Closed, S::Closed},
                           true,
                           {{true, true}},
                           {true}},
        MisbehavingNetwork{"FailedToShow", {S::FailedToShow, S::Closed}, false, {{false, false}}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(AdmobTest, ANewShowReplacesTheCallbacksOfAnAdvertThatNeverClosed) {
    // Opened without Closed leaves the first callback pending. That callback would push false, so
    // finding just one true at the end proves that the second show replaced it.
    admob.setShowPlan(AdFormat::Interstitial, ShowPlan::scripted({ShowStep::Opened}));
    auto adapter = make();
    ASSERT_TRUE(adapter->ShowInter([this](bool) { heard.inter.push_back(false); }));
    settle();
    clock += 31;
    EXPECT_FALSE(adapter->InterLoaded());  // the shown one is used up: the throttle asks again
    settle();
    admob.setShowPlan(AdFormat::Interstitial, ShowPlan::scripted({ShowStep::Opened, ShowStep::Closed}));
    ASSERT_TRUE(adapter->ShowInter(interCallback()));
    settle();
    EXPECT_EQ(heard.inter, std::vector<bool>{true});
}

TEST_F(AdmobTest, TheLibraryStartReportsEachMediatedNetwork) {
    admob.setStartPlan(
        StartPlan{.statuses = {{"Mintegral", false}, {"Pangle", true}}, .fromWorkerThread = true});
    auto adapter = make();
    EXPECT_TRUE(logged("Google Adapter: Mintegral not ready."));
    EXPECT_TRUE(logged("Google Adapter: Pangle is initialized."));
}

TEST_F(AdmobTest, InitAdmobOtherThanTrueSkipsTheLibraryStart) {
    // The blanks around both values are deliberate: the setting is trimmed before it is compared,
    // so " true" followed by a tab still starts the library.
    keys::set(runtime.prefs(), keys::INIT_ADMOB, "  false ");
    auto adapter = make();
    EXPECT_TRUE(logged("Ignore MobileAds.Initialize"));
    EXPECT_FALSE(admob.started());

    keys::set(runtime.prefs(), keys::INIT_ADMOB, " true\t");
    auto second = make();
    EXPECT_TRUE(admob.started());
}

TEST_F(AdmobTest, ALibraryThatThrowsWhileStartingIsLoggedAndTheUnitsAreStillMade) {
    admob.setStartPlan(StartPlan{.throws = true});
    auto adapter = make();
    EXPECT_TRUE(logged("AdMob library failed to start"));
    // Readiness shows that the constructor went on after the throw and still requested its loads.
    EXPECT_TRUE(adapter->InterLoaded());
    EXPECT_TRUE(adapter->RewardLoaded());
}

// In the game the network's default plans hold: adverts take a moment to load and
// are shown on screen until the player closes them.
class AdmobOnScreenTest : public AdapterTest {};

TEST_F(AdmobOnScreenTest, ARewardedVideoOnScreenPaysOnceWatchedAndClosed) {
    AdmobManager adapter(runtime, entry(AdvertiserType::Admob, {"b", "i", "r"}));
    EXPECT_FALSE(adapter.RewardLoaded());
    // Longer than the default load delay; straight after construction the video was not ready yet.
    simulate(1.5);
    ASSERT_TRUE(adapter.RewardLoaded());
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    simulate(1);
    SceneObject* close = scene.findPath("HouseAdvert(AdMob)/CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(heard.closes.empty());
    // Enough time on screen to earn the reward, which is heard before the button is pressed; the
    // close follows only from the press.
    simulate(15);
    EXPECT_EQ(heard.rewards, std::vector<bool>{true});
    close->getComponent<Button>()->press();
    frames(1);
    EXPECT_EQ(heard.closes, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST_F(AdmobOnScreenTest, AnInterstitialWhoseSceneIsUnloadedStillAnswers) {
    AdmobManager adapter(runtime, entry(AdvertiserType::Admob, {"b", "i", "r"}));
    simulate(1.5);
    ASSERT_TRUE(adapter.ShowInter(interCallback()));
    // Making a new scene unloads the one showing the advert, so nobody can press its close button;
    // the callback has to be answered all the same.
    runtime.scenes().createScene("menu");
    frames(1);
    EXPECT_EQ(heard.inter, std::vector<bool>{true});
}

}  // namespace
}  // namespace kerbside::testing

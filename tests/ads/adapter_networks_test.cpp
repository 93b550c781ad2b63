// The seven adapters told by their differences from AdMob's, over scripted networks.

#include "adapter_test_fixture.h"
#include "ads/adapters/adcolony_ads_manager.h"
#include "ads/adapters/applovin_manager.h"
#include "ads/adapters/chartboost_manager.h"
#include "ads/adapters/engine_vendor_ads_manager.h"
#include "ads/adapters/facebook_ads_manager.h"
#include "ads/adapters/ironsource_ads_manager.h"
#include "ads/adapters/network_names.h"
#include "ads/adapters/vungle_ads_manager.h"
#include "ads/store_pref.h"
#include "state/saved_keys.h"

namespace kerbside::testing {
namespace {

using S = ShowStep;
using Closes = std::vector<std::pair<bool, bool>>;

class NetworksTest : public AdapterTest {
  protected:
    // Creates an object under the name the facade's own object carries. The Audience Network
    // adapter needs such a host and does not start its library when given an empty handle.
    Handle<SceneObject> host() { return scene.createObject("MobileAdsSDKManager").handle(); }
};

// ---- blank identifiers ------------------------------------------------------------------

struct BlankCase {
    const char* name;
    AdvertiserType type;
    // Positions differ by network: AppLovin, Vungle and AdColony take the library's key or app
    // identifier fourth, ironSource takes it first, and Chartboost takes an app identifier and
    // then a signature.
    std::vector<std::string> ids;
    const char* line;
};

class BlankIds : public NetworksTest, public ::testing::WithParamInterface<BlankCase> {};

// The same contract for five adapters: without a usable library identifier the reason is logged,
// nothing becomes ready, and each show returns false. The callbacks are checked without settling
// after the shows, so a refusal has to answer them before the call returns.
TEST_P(BlankIds, MakeNothingAndSaySo) {
    const BlankCase& c = GetParam();
    const AdvertiserSettings e = entry(c.type, c.ids);
    std::unique_ptr<IAdsManager> adapter;
    // Covers the networks whose adapters are built from the runtime and the entry alone. The
    // Audience Network also needs a host object and the engine vendor a test-mode flag, so they
    // have tests of their own.
    switch (c.type) {
        case AdvertiserType::AppLovin:
            adapter = std::make_unique<ApplovinManager>(runtime, e);
            break;
        case AdvertiserType::Ironsource:
            adapter = std::make_unique<IronsourceAdsManager>(runtime, e);
            break;
        case AdvertiserType::Vungle:
            adapter = std::make_unique<VungleAdsManager>(runtime, e);
            break;
        case AdvertiserType::AdColony:
            adapter = std::make_unique<AdcolonyAdsManager>(runtime, e);
            break;
        case AdvertiserType::Chartboost:
            adapter = std::make_unique<ChartboostManager>(runtime, e);
            break;
        default:
            FAIL();
    }
    settle();
    EXPECT_TRUE(logged(c.line));
    EXPECT_FALSE(adapter->InterLoaded());
    EXPECT_FALSE(adapter->ShowInter(interCallback()));
    EXPECT_FALSE(adapter->ShowReward(closeCallback(), rewardCallback()));
    EXPECT_EQ(heard.inter, std::vector<bool>{false});
    EXPECT_EQ(heard.rewards, std::vector<bool>{false});
    EXPECT_EQ(heard.closes, (Closes{{false, false}}));
    EXPECT_EQ(adapter->IsAdsType(), c.type);
}

// "disable" counts as blank, and so does an identifier missing from the end of the list, as in the
// Vungle row. Chartboost also refuses an app identifier equal to its signature, with a line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Adapters, BlankIds,
    ::testing::Values(
        BlankCase{
            "AppLovin", AdvertiserType::AppLovin, {"b", "i", "r", ""}, "ApplovinManager MaxSdkKey is blank."},
        BlankCase{
            "Ironsource", AdvertiserType::Ironsource, {"disable"}, "IronsourceAdsManager gameId is blank."},
        BlankCase{"Vungle", AdvertiserType::Vungle, {"b", "i", "r"}, "VungleAdsManager gameId is blank."},
        BlankCase{"AdColony",
                  AdvertiserType::AdColony,
                  {"b", "i", "r", "disable"},
                  "AdcolonyAdsManager gameId is blank."},
        BlankCase{
            "ChartboostKey", AdvertiserType::Chartboost, {"", "sig"}, "ChartboostManager SDKKey is blank."},
        BlankCase{"ChartboostSignature",
                  AdvertiserType::Chartboost,
                  {"app"},
                  "ChartboostManager appSignature is blank."},
        BlankCase{"ChartboostSame",
                  AdvertiserType::Chartboost,
                  {"same", "same"},
                  "ChartboostManager duplicate wtf."}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(NetworksTest, TheEngineVendorWithoutAGameIdStartsNothingAndWeighsNothing) {
    SimulatedNetwork& vendor = scripted(networks::kEngineVendor);
    EngineVendorAdsManager adapter(runtime, entry(AdvertiserType::EngineVendor, {"b", "i", "r", ""}, 40),
                                   false);
    // The entry asks for 40, but an adapter that did not start its library reports 0. With a game
    // identifier the entry's weight comes back unchanged, as the 12 in the test-mode test below.
    EXPECT_EQ(adapter.Weight(), 0);
    EXPECT_FALSE(vendor.started());
}

// ---- AppLovin -----------------------------------------------------------------------------

TEST_F(NetworksTest, AppLovinMakesItsUnitsOnlyOnceTheLibraryHasStarted) {
    SimulatedNetwork& max = scripted(networks::kAppLovin, {S::Opened, S::Closed});
    // The start is reported from another thread and reaches the adapter only in settle(). That
    // leaves a moment after construction when the key has been handed over but no units exist,
    // which the first two checks look at.
    max.setStartPlan(StartPlan{.fromWorkerThread = true});
    ApplovinManager adapter(runtime, entry(AdvertiserType::AppLovin, {"b", "i", "r", "sdk-key"}, 5));
    EXPECT_FALSE(adapter.InterLoaded());
    EXPECT_EQ(max.startOptions().appKey, "sdk-key");
    settle();
    EXPECT_TRUE(logged("ApplovinManager MAX SDK Initialized"));
    EXPECT_TRUE(adapter.InterLoaded());
    EXPECT_TRUE(max.lastUnit(AdFormat::Banner)->layout().blackBackground);
    EXPECT_FALSE(max.lastUnit(AdFormat::Banner)->visible());  // until ShowBanner finds it loaded
    EXPECT_TRUE(adapter.ShowBanner());
    EXPECT_TRUE(max.lastUnit(AdFormat::Banner)->visible());

    // Closing the rewarded video always counts as earned.
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.closes, (Closes{{true, true}}));
    EXPECT_EQ(adapter.Weight(), 5);
}

TEST_F(NetworksTest, AppLovinThrottlesItsReloads) {
    SimulatedNetwork& max = scripted(networks::kAppLovin);
    max.setLoadPlan(AdFormat::Interstitial, LoadPlan{.succeeds = false, .delay = 0});
    ApplovinManager adapter(runtime, entry(AdvertiserType::AppLovin, {"b", "i", "r", "sdk-key"}));
    // The interstitial unit exists only once the start has been handled, so its first request, the
    // one the 30 s count from, is made here.
    settle();
    // Exactly 30 s is not enough; the extra second below makes it 31 and lets the second request
    // through, after which the wait triples to 90.
    clock += 30;
    EXPECT_FALSE(adapter.InterLoaded());
    EXPECT_EQ(max.loadRequests(AdFormat::Interstitial), 1);
    clock += 1;
    EXPECT_FALSE(adapter.InterLoaded());
    EXPECT_EQ(max.loadRequests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(logged("ApplovinInter not loaded. You have done 30s from: 30s to reload."));
    EXPECT_FLOAT_EQ(adapter.inter->TOTAL_TIME_RELOAD, 90);
}

// ---- Audience Network ---------------------------------------------------------------------

TEST_F(NetworksTest, TheAudienceNetworkNeedsTheFacadeObject) {
    SimulatedNetwork& an = scripted(networks::kAudienceNetwork);
    // With an empty handle the library is not started, and the show still answers its close with
    // {false, false}.
    FacebookAdsManager adapter(runtime, Handle<SceneObject>(),
                               entry(AdvertiserType::Facebook, {"b", "i", "r"}));
    EXPECT_FALSE(an.started());
    EXPECT_FALSE(adapter.RewardLoaded());
    EXPECT_FALSE(adapter.ShowReward(closeCallback(), rewardCallback()));
    EXPECT_EQ(heard.closes, (Closes{{false, false}}));
}

TEST_F(NetworksTest, TheAudienceNetworkRegistersItsTestDeviceAndCountsEveryCloseAsEarned) {
    // The script has no Rewarded event on purpose: this adapter takes the close itself as the
    // reward, so both callbacks must still report true.
    SimulatedNetwork& an = scripted(networks::kAudienceNetwork, {S::Opened, S::Closed});
    // The fourth identifier is not an app key here but a test device to register with the network.
    FacebookAdsManager adapter(runtime, host(), entry(AdvertiserType::Facebook, {"b", "i", "r", "device-7"}));
    settle();
    EXPECT_EQ(an.testDevices(), std::vector<std::string>{"device-7"});
    EXPECT_TRUE(logged("FacebookAdsManager Added Test Device: device-7"));
    EXPECT_EQ(an.lastUnit(AdFormat::Banner)->layout().heightPixels, 50);

    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    EXPECT_FALSE(adapter.reward->advert->isLoaded());  // a shown advert is used up
    settle();
    EXPECT_EQ(heard.rewards, std::vector<bool>{true});
    EXPECT_EQ(heard.closes, (Closes{{true, true}}));
    EXPECT_EQ(an.unitsCreated(AdFormat::Rewarded), 2);  // disposed and made anew
}

TEST_F(NetworksTest, TheAudienceNetworkThrottlesInsideAFailedInterstitialShow) {
    SimulatedNetwork& an = scripted(networks::kAudienceNetwork);
    an.setLoadPlan(AdFormat::Interstitial, LoadPlan{.succeeds = false, .delay = 0});
    FacebookAdsManager adapter(runtime, host(), entry(AdvertiserType::Facebook, {"b", "i", "r"}));
    // The 31 s make a reload due, but InterLoaded does not use it here, unlike in the AdMob and
    // AppLovin adapters. The refused ShowInter makes the request, taking the count from 1 to 2,
    // and answers its callback with false.
    clock += 31;
    EXPECT_FALSE(adapter.InterLoaded());
    EXPECT_EQ(an.loadRequests(AdFormat::Interstitial), 1);  // readiness alone does not ask again
    EXPECT_FALSE(adapter.ShowInter(interCallback()));
    EXPECT_EQ(an.loadRequests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(logged("FacebookInter not loaded. You have done 30s from: 30s to reload."));
    EXPECT_EQ(heard.inter, std::vector<bool>{false});
}

// ---- ironSource ---------------------------------------------------------------------------

TEST_F(NetworksTest, IronSourceStartsWithItsSavedSwitchesAndUnits) {
    SimulatedNetwork& is = scripted(networks::kIronSource);
    // The saved switches are text: " true " is trimmed and turns client-side callbacks on, while
    // "no" leaves network tracking off.
    keys::set(runtime.prefs(), keys::ClientSide, " true ");
    keys::set(runtime.prefs(), keys::TrackNetwork, "no");
    // Set before construction because the list of units goes to the library at its start: banners
    // are left out here, while the next test, without this setting, gets three units.
    StorePref::of(runtime).setDisableBannerAds(true);
    IronsourceAdsManager adapter(runtime, entry(AdvertiserType::Ironsource, {"app-key"}));
    const StartOptions o = is.startOptions();
    EXPECT_EQ(o.appKey, "app-key");
    EXPECT_TRUE(o.clientSideCallbacks);
    EXPECT_FALSE(o.trackNetworkState);
    EXPECT_TRUE(o.consent);
    EXPECT_EQ(o.userId, is.advertisingId());
    EXPECT_EQ(o.adUnits, (std::vector<std::string>{"rewardedvideo", "interstitial"}));
    EXPECT_FALSE(adapter.BannerLoaded());
}

TEST_F(NetworksTest, IronSourceRewardsOnlyFromTheRewardedEvent) {
    // Without a Rewarded event the close reports {true, false}, where the AppLovin and Audience
    // Network adapters would count it as earned.
    SimulatedNetwork& is = scripted(networks::kIronSource, {S::Opened, S::Closed});
    IronsourceAdsManager adapter(runtime, entry(AdvertiserType::Ironsource, {"app-key"}));
    EXPECT_EQ(is.startOptions().adUnits.size(), 3u);
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.closes, (Closes{{true, false}}));
    EXPECT_TRUE(adapter.RewardLoaded());  // the library reloads by itself
    // The load at the start plus the reload after the show; the clock has not moved, so no
    // throttle is involved.
    EXPECT_EQ(is.loadRequests(AdFormat::Rewarded), 2);
}

// ---- the engine vendor's network ----------------------------------------------------------

struct VendorCase {
    const char* name;
    // Played for the rewarded video and for the interstitial alike, as the test shows one of each.
    std::vector<ShowStep> steps;
    Closes closes;
    std::vector<bool> rewards;
    // True in all three rows: the interstitial's answer does not depend on how the video ended,
    // not even on an error.
    std::vector<bool> inter;
    // Whether the log must hold the error line, so the rows that end well also check that it is
    // absent.
    bool errorLine;
};

class VendorEndings : public NetworksTest, public ::testing::WithParamInterface<VendorCase> {};

TEST_P(VendorEndings, TheRewardNeedsTheVideoWatchedToItsEnd) {
    const VendorCase& c = GetParam();
    scripted(networks::kEngineVendor, c.steps);
    EngineVendorAdsManager adapter(
        runtime, entry(AdvertiserType::EngineVendor, {"banner", "video", "rewardedVideo", "game-1"}), true);
    // Both shows are started before anything settles, so two sets of callbacks are waiting at once
    // and each must get its own ending.
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    ASSERT_TRUE(adapter.ShowInter(interCallback()));
    settle();
    EXPECT_EQ(heard.closes, c.closes);
    EXPECT_EQ(heard.rewards, c.rewards);
    EXPECT_EQ(heard.inter, c.inter);
    EXPECT_EQ(logged("The ad did not finish : rewardedVideo - due to an error."), c.errorLine);
}

// Unlike AdMob's, this adapter calls the reward callback with false when the video was skipped or
// failed. An error after opening still closes with true as its first flag, because the advert had
// been shown.
INSTANTIATE_TEST_SUITE_P(
    Endings, VendorEndings,
    ::testing::Values(
        VendorCase{"Watched", {S::Opened, S::Rewarded, S::Closed}, {{true, true}}, {true}, {true}, false},
        VendorCase{"Skipped", {S::Opened, S::Closed}, {{true, false}}, {false}, {true}, false},
        VendorCase{"Error", {S::Opened, S::FailedToShow}, {{true, false}}, {false}, {true}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(NetworksTest, TheEngineVendorStartsInTestModeWhenTheFacadeSaysSo) {
    SimulatedNetwork& vendor = scripted(networks::kEngineVendor);
    // The last argument is the facade's test mode and has to reach the library's start options
    // unchanged.
    EngineVendorAdsManager adapter(runtime,
                                   entry(AdvertiserType::EngineVendor, {"b", "i", "r", "game-1"}, 12), true);
    EXPECT_TRUE(vendor.startOptions().testMode);
    EXPECT_EQ(adapter.Weight(), 12);
    settle();
    EXPECT_FALSE(vendor.lastUnit(AdFormat::Banner)->visible());  // ready while not shown: hidden
}

// ---- Vungle -------------------------------------------------------------------------------

TEST_F(NetworksTest, VungleAsksBeforeClosingEarlyAndPaysOnlyAVideoWatchedToItsEnd) {
    SimulatedNetwork& vungle = scripted(networks::kVungle, {S::Opened, S::Rewarded, S::Closed});
    VungleAdsManager adapter(runtime, entry(AdvertiserType::Vungle, {"b", "inter", "reward", "app"}));
    settle();
    ASSERT_TRUE(adapter.RewardLoaded());
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    const ShowOptions shown = vungle.lastUnit(AdFormat::Rewarded)->lastShowOptions();
    // An assertion that stops the test, because the lines below read through the optional, which
    // is undefined when it is empty.
    ASSERT_TRUE(shown.closeEarly.has_value());
    EXPECT_EQ(shown.closeEarly->title, "Vungle Ads!");
    EXPECT_EQ(
        shown.closeEarly->body,
        "If the video isn't completed you won't get your reward! Are you sure you want to close early?");
    EXPECT_EQ(shown.closeEarly->closeLabel, "Close");
    EXPECT_EQ(shown.closeEarly->keepWatchingLabel, "Keep Watching");
    ASSERT_TRUE(adapter.ShowInter(interCallback()));
    // The interstitial's show options must carry an orientation; it is checked on the unit itself,
    // before the show has settled.
    EXPECT_TRUE(vungle.lastUnit(AdFormat::Interstitial)->lastShowOptions().orientation);
    settle();
    EXPECT_EQ(heard.closes, (Closes{{true, true}}));
    EXPECT_EQ(heard.inter, std::vector<bool>{true});
}

TEST_F(NetworksTest, VungleClosedEarlyAfterItsQuestionPaysNothing) {
    // Opened and Closed without Rewarded is what the adapter sees when the player leaves early, so
    // the close carries false for the reward.
    scripted(networks::kVungle, {S::Opened, S::Closed});
    VungleAdsManager adapter(runtime, entry(AdvertiserType::Vungle, {"b", "inter", "reward", "app"}));
    settle();
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.closes, (Closes{{true, false}}));
}

TEST_F(NetworksTest, VungleLoadsOnlyOnceStartedAndABlankInterstitialAlsoSkipsTheRewardedLoad) {
    SimulatedNetwork& vungle = scripted(networks::kVungle);
    // The library does not report that it started, and loads wait for that report, so none is
    // requested.
    vungle.setStartPlan(StartPlan{.reports = false});
    VungleAdsManager silent(runtime, entry(AdvertiserType::Vungle, {"b", "inter", "reward", "app"}));
    settle();
    EXPECT_EQ(vungle.loadRequests(AdFormat::Interstitial), 0);

    vungle.setStartPlan(StartPlan{});
    // The rewarded identifier is valid here, yet its load is not requested, because a blank
    // interstitial ends the loading sequence before it. The first adapter is still alive, so a
    // banner count of 1 also shows that it requested none.
    VungleAdsManager adapter(runtime, entry(AdvertiserType::Vungle, {"b", "disable", "reward", "app"}));
    settle();
    EXPECT_EQ(vungle.loadRequests(AdFormat::Banner), 1);
    EXPECT_EQ(vungle.loadRequests(AdFormat::Interstitial), 0);
    EXPECT_EQ(vungle.loadRequests(AdFormat::Rewarded), 0);
}

// ---- AdColony -----------------------------------------------------------------------------

TEST_F(NetworksTest, AdColonyIsReadyOnlyWhileItsAdvertHasNotExpired) {
    SimulatedNetwork& colony = scripted(networks::kAdColony);
    AdcolonyAdsManager adapter(runtime, entry(AdvertiserType::AdColony, {"zb", "zi", "zr", "app"}));
    // The library gets the zones as interstitial, banner, rewarded, although the entry lists the
    // banner first.
    EXPECT_EQ(colony.startOptions().adUnits, (std::vector<std::string>{"zi", "zb", "zr"}));
    ASSERT_TRUE(adapter.InterLoaded());
    // Expiry takes the readiness away without a show, and no new request follows by itself.
    adapter.inter->advert->expire();
    EXPECT_FALSE(adapter.InterLoaded());

    // Ten of the 30 seconds have passed, so this show is refused, logs 10/30 and requests nothing.
    // The 21 s below make it 31.
    clock += 10;
    EXPECT_FALSE(adapter.ShowInter(interCallback()));
    EXPECT_TRUE(logged("AdcolonyAdsManager inter not loaded. Plz wait 10/30 to reload."));
    EXPECT_EQ(colony.loadRequests(AdFormat::Interstitial), 1);
    clock += 21;
    // Still refused, because this call is the one that requests the new advert. The answer comes
    // at once, so InterLoaded is true right after, but the show itself has already answered false.
    EXPECT_FALSE(adapter.ShowInter(interCallback()));
    EXPECT_EQ(colony.loadRequests(AdFormat::Interstitial), 2);
    EXPECT_TRUE(adapter.InterLoaded());
    EXPECT_EQ(heard.inter, (std::vector<bool>{false, false}));
}

TEST_F(NetworksTest, AdColonyRewardsFromTheRewardedZoneOnly) {
    // Both zones play this script, so the interstitial gets a Rewarded event too. The single entry
    // in heard.rewards shows that it was ignored there.
    scripted(networks::kAdColony, {S::Opened, S::Rewarded, S::Closed});
    AdcolonyAdsManager adapter(runtime, entry(AdvertiserType::AdColony, {"zb", "zi", "zr", "app"}));
    ASSERT_TRUE(adapter.ShowInter(interCallback()));
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.inter, std::vector<bool>{true});
    EXPECT_EQ(heard.rewards, std::vector<bool>{true});
    EXPECT_EQ(heard.closes, (Closes{{true, true}}));
}

// ---- Chartboost ---------------------------------------------------------------------------

TEST_F(NetworksTest, ChartboostCachesForItsLocationAfterEveryShow) {
    SimulatedNetwork& cb = scripted(networks::kChartboost, {S::Opened, S::Closed});
    keys::set(runtime.prefs(), keys::CBLocation, "Level Complete");
    // Trimmed like the other saved switches, so " false" reaches the library as an explicit false
    // and not as an unset option.
    keys::set(runtime.prefs(), keys::CBAutucache, " false");
    ChartboostManager adapter(runtime, entry(AdvertiserType::Chartboost, {"app", "signature"}));
    EXPECT_EQ(adapter.location, "Level Complete");
    EXPECT_EQ(cb.startOptions().autoCache, std::optional<bool>(false));
    // The entry holds just an app identifier and a signature, so adverts are requested by location
    // and the unit carries the saved location as its identifier.
    EXPECT_EQ(cb.lastUnit(AdFormat::Interstitial)->unitId(), "Level Complete");
    ASSERT_TRUE(adapter.ShowInter(interCallback()));
    // Checked before settling: the next advert is requested as soon as the show begins, without
    // waiting for the close.
    EXPECT_EQ(cb.loadRequests(AdFormat::Interstitial), 2);
    settle();
    EXPECT_EQ(heard.inter, std::vector<bool>{true});
    // This adapter offers no banner, so both calls answer false even though the library has
    // started.
    EXPECT_FALSE(adapter.ShowBanner());
    EXPECT_FALSE(adapter.BannerLoaded());
}

TEST_F(NetworksTest, ChartboostUsesTheHomeScreenLocationWhenNoneIsSaved) {
    scripted(networks::kChartboost, {S::Opened, S::Closed});
    ChartboostManager adapter(runtime, entry(AdvertiserType::Chartboost, {"app", "signature"}));
    // Nothing was saved under CBLocation in this test, so the adapter falls back to this name.
    EXPECT_EQ(adapter.location, "Default");
    ASSERT_TRUE(adapter.ShowReward(closeCallback(), rewardCallback()));
    settle();
    EXPECT_EQ(heard.closes, (Closes{{true, false}}));  // no completed-video event, no reward
}

}  // namespace
}  // namespace kerbside::testing

// Start-up: the configuration in force becomes adapters, one per enabled entry however
// often the menu starts the facade, and its settings reach the adapters' store.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/config/config_cache.h"
#include "ads/config/config_settings.h"
#include "ads/log_utils.h"
#include "ads/orvex_utils.h"
#include "ads/store_pref.h"
#include "state/advert_keys.h"
#include "support/headless.h"

namespace kerbside {
namespace {

// A network with nothing to offer: nothing is loaded, every show answers false, and the handlers
// it is given are dropped without being called. Ready, further down, changes just the interstitial
// half of it.
class Idle : public IAdsManager {
  public:
    bool BannerLoaded() override { return false; }
    bool InterLoaded() override { return false; }
    bool RewardLoaded() override { return false; }
    bool ShowBanner() override { return false; }
    void HideBanner() override {}
    bool ShowInter(AdsEventHandler) override { return false; }
    bool ShowReward(RewardEventCloseHandler, RewardEventHandler) override { return false; }
    AdvertiserType IsAdsType() override { return AdvertiserType::Unknow; }
    std::int32_t Weight() override { return 0; }
};

class FacadeStartUp : public testing::HeadlessTest {
  protected:
    // The process id and the test's name in the path keep tests that run side by side out of each
    // other's kept configuration. The folder is emptied first in case an earlier run left one of
    // the same name. It has to be set here, before a test's first InitSDK, because start-up takes
    // the kept configuration from it.
    FacadeStartUp() {
        dir = std::filesystem::temp_directory_path() /
              ("kerbside-ads-start-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        setConfigCacheDir(runtime, dir);
    }
    ~FacadeStartUp() override { std::filesystem::remove_all(dir); }

    // A configuration kept by an earlier run: start-up without an address takes it.
    void keep(const std::string& networks, const std::string& more = "") {
        // The text in more is pasted straight behind the networks, so it must be empty or begin
        // with a comma. An empty string from save means success. A failed ASSERT leaves only this
        // helper; the test itself goes on.
        ASSERT_EQ(ConfigCache(dir).save(R"({"format": "kerbside-ads-config/1", "advertiserSettings": )" +
                                        networks + more + "}"),
                  "");
    }
    BaseMobileAdsSDKManager& facade() { return BaseMobileAdsSDKManager::Instance(runtime); }

    std::filesystem::path dir;
};

TEST_F(FacadeStartUp, EveryMenuStartEndsWithOneAdapterPerEnabledEntry) {
    // Four entries give two adapters: AdColony is switched off, and Heyzap is expected to get none
    // although it is enabled.
    keep(
        R"([{"advertiser": "Admob", "useSDK": true, "infoList": [{"data": "b"}, {"data": "i"}, {"data": "r"}]},
             {"advertiser": "Heyzap", "useSDK": true},
             {"advertiser": "AdColony", "useSDK": false},
             {"advertiser": "Vungle", "useSDK": true, "infoList": [{"data": "b"}, {"data": "i"}, {"data": "r"}, {"data": "app"}]}])");
    auto fake = std::make_shared<Idle>();
    // Pushed before the first start, so the list also shows that start-up keeps what it finds and
    // adds behind it. Three starts must end at 1 + 2 = 3 entries; adding the adapters afresh each
    // time would give 1 + 3 * 2 = 7.
    facade().AdsManagerList().push_back(fake);  // put there by a test of game code
    int answers = 0;
    for (int menuStart = 0; menuStart < 3; ++menuStart) {
        MobileAdsSDKManager::InitSDK(
            runtime, [&](bool) { ++answers; }, false);
        frames(1);
    }
    // Each start is answered, including the later ones that add no adapter.
    EXPECT_EQ(answers, 3);
    const auto& list = facade().AdsManagerList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], fake);
    EXPECT_EQ(list[1]->IsAdsType(), AdvertiserType::Admob);
    EXPECT_EQ(list[2]->IsAdsType(), AdvertiserType::Vungle);
}

TEST_F(FacadeStartUp, AnEmptyConfigurationPaysNothing) {
    keep("[]");
    MobileAdsSDKManager::InitSDK(runtime, false);
    EXPECT_TRUE(facade().AdsManagerList().empty());
    std::vector<std::pair<bool, bool>> closes;
    std::vector<bool> inters;
    // With no adapter to ask, each request must still be answered, once and with both flags false,
    // or a game waiting for its callback would hang. The second request shows that the first
    // leaves nothing pending.
    for (int i = 0; i < 2; ++i) facade().ActionReward([&](bool s, bool g) { closes.emplace_back(s, g); });
    facade().ActionInter("fail1", [&](bool s) { inters.push_back(s); });
    EXPECT_EQ(closes, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}}));
    EXPECT_EQ(inters, std::vector<bool>{false});
}

TEST_F(FacadeStartUp, TheStartUpAnswerSaysWhetherAConfigurationCameFromTheServer) {
    // The optional tells "not answered yet" from "answered false". Nothing is kept and no frame is
    // run, so the answer has to come from within InitSDK.
    std::optional<bool> answer;
    MobileAdsSDKManager::InitSDK(
        runtime, [&](bool success) { answer = success; }, true);
    EXPECT_EQ(answer, std::optional<bool>(false))
        << "no address: answered at once from the built-in configuration";
    EXPECT_TRUE(logged("no configuration address"));
}

TEST_F(FacadeStartUp, TheConfigurationsSettingsReachTheAdapters) {
    // These settings differ from the defaults checked in the next test (12 against 30 seconds, top
    // 0 against 1), so one lost on the way would show.
    keep("[]",
         R"(, "TimeReloadAds": 12, "DisableBannerAds": true, "BanerPosition": "TOP", "smartBanner": false,
                  "networkKeys": {"ClientSide": "true", "CBAutucache": " false "}, "isTestAdsMode": true)");
    MobileAdsSDKManager::InitSDK(runtime, false);
    StorePref& pref = StorePref::of(runtime);
    EXPECT_EQ(pref.TimeReloadAds(), 12);
    EXPECT_TRUE(pref.DisableBannerAds());
    EXPECT_EQ(pref.BanerPosition(), 0);
    EXPECT_FALSE(OrvexUtils::IsSmartBanner(runtime));
    EXPECT_TRUE(facade().isTestAdsMode());
    EXPECT_EQ(keys::get(runtime.prefs(), keys::ClientSide), "true");
    // The spaces around false must survive: network keys are stored as written, neither trimmed
    // nor turned into a flag.
    EXPECT_EQ(keys::get(runtime.prefs(), keys::CBAutucache), " false ");
}

TEST_F(FacadeStartUp, SettingsBeforeAnyConfigurationAndRefusedValues) {
    StorePref& pref = StorePref::of(runtime);
    EXPECT_EQ(pref.TimeReloadAds(), 30);
    EXPECT_FALSE(pref.DisableBannerAds());
    EXPECT_EQ(pref.BanerPosition(), 1);
    EXPECT_TRUE(OrvexUtils::IsSmartBanner(runtime)) << "the saved flag's default";
    // A refused value is logged and the one in force stays. It is not clamped: -5 leaves 30 in
    // place, not 0.
    pref.setTimeReloadAds(-5);
    pref.setBanerPosition(7);
    EXPECT_EQ(pref.TimeReloadAds(), 30);
    EXPECT_EQ(pref.BanerPosition(), 1);
    EXPECT_TRUE(logged("TimeReloadAds -5 refused"));
    EXPECT_TRUE(logged("BanerPosition 7 refused"));
}

TEST_F(FacadeStartUp, APlacementSwitchedOffShowsNoInterstitial) {
    // The default rule's minSeconds of 0 keeps a minimum wait from holding back the fail2 request
    // below.
    keep("[]", R"(, "placements": {"pause": {"show": false}, "default": {"minSeconds": 0}})");
    MobileAdsSDKManager::InitSDK(runtime, false);
    struct Ready : Idle {
        int shows = 0;
        bool InterLoaded() override { return true; }
        // The count is raised before the comparison, so each call answers true. The handler is
        // never called, so a show here never reports its close.
        bool ShowInter(AdsEventHandler) override { return ++shows > 0; }
    };
    auto network = std::make_shared<Ready>();
    facade().AdsManagerList().push_back(network);
    std::vector<bool> answers;
    facade().ActionInter("pause", [&](bool s) { answers.push_back(s); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The switched-off placement is answered false without the network being asked, although it
    // has an interstitial ready.
    EXPECT_EQ(network->shows, 0);
    facade().ActionInter("fail2", [&](bool s) { answers.push_back(s); });  // not named: the default rule
    // Only the count can be checked here, since Ready never calls back with a result.
    EXPECT_EQ(network->shows, 1);
}

TEST_F(FacadeStartUp, TheLoggerFlagLeavesOutOnlyTheChattyLines) {
    MobileAdsSDKManager::InitSDK(runtime, false);
    LogUtils::Log(runtime, "chatty line");
    LogUtils::LogWarning(runtime, "warning line");
    LogUtils::LogError(runtime, "error line");
    EXPECT_FALSE(logged("chatty line"));
    EXPECT_TRUE(logged("warning line"));
    EXPECT_TRUE(logged("error line"));
    // A second start with the other flag must take effect: the setting is read at each start, not
    // just at the first.
    MobileAdsSDKManager::InitSDK(runtime, true);
    LogUtils::Log(runtime, "second chatty line");
    EXPECT_TRUE(logged("second chatty line"));
}

TEST_F(FacadeStartUp, TheFacadeOutlivesSceneLoads) {
    // Were the facade tied to the scene, Instance would have to build another after the unload and
    // the adapters in its list would be lost.
    BaseMobileAdsSDKManager* before = &facade();
    runtime.unloadScene(scene);
    runtime.scenes().createScene("next");
    EXPECT_EQ(&facade(), before);
}

}  // namespace
}  // namespace kerbside

#include "ads/ads_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/config/config_settings.h"
#include "ads/register_ads.h"
#include "ads/store_pref.h"
#include "engine/core/background_work.h"
#include "engine/platform/collector_server.h"
#include "engine/platform/platform_service.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "support/headless.h"
#include "support/source_tree.h"

namespace kerbside {
namespace {

// A network with every advert ready; it closes each one at once, reward earned.
class ReadyNetwork : public IAdsManager {
  public:
    int bannersShown = 0;
    int bannersHidden = 0;

    bool BannerLoaded() override { return true; }
    bool InterLoaded() override { return true; }
    bool RewardLoaded() override { return true; }
    bool ShowBanner() override { return ++bannersShown, true; }
    void HideBanner() override { ++bannersHidden; }
    bool ShowInter(AdsEventHandler callback) override {
        callback(true);
        return true;
    }
    bool ShowReward(RewardEventCloseHandler callback, RewardEventHandler rewardCallback) override {
        if (rewardCallback) rewardCallback(true, "coins", 2.5);
        callback(true, true);
        return true;
    }
    AdvertiserType IsAdsType() override { return AdvertiserType::Admob; }
    std::int32_t Weight() override { return 1; }
};

class AdsTestScreen : public testing::HeadlessTest {
  protected:
    AdsTestScreen() {
        registerAdsTypes(runtime.types());
        // Nothing answers there, so start-up falls back to the built-in configuration.
        setConfigAddress(runtime, testing::deadAddress("/config"));
    }

    void load() {
        const auto file = testing::sourceTree() / "content/scenes/ads-test.json";
        ParseResult parsed = parseSceneFile(file, runtime.types());
        ASSERT_TRUE(parsed.document) << parsed.error;
        std::string error;
        ASSERT_TRUE(runtime.scenes().loadDocument(*parsed.document, -1, error)) << error;
        screen = runtime.scenes().findObjectOfType<AdsTest>();
        ASSERT_NE(screen, nullptr);
    }
    // Waits for the start-up fetch (on another thread) to answer, and takes the answer in.
    void waitForStartUp() {
        ASSERT_TRUE(runtime.service<BackgroundWork>().waitForAll(std::chrono::minutes(1)));
        frames(1);
        ASSERT_TRUE(logged("========InitSDK Callback done============="));
    }
    Button* button(const std::string& name) {
        SceneObject* object = runtime.scenes().find("Canvas/" + name, true);
        return object ? object->getComponent<Button>() : nullptr;
    }
    // Presses a button of the screen and returns the Error lines it led to.
    std::vector<std::string> press(const std::string& name) {
        runtime.log().clearCapture();
        button(name)->press();
        frames(2);
        std::vector<std::string> lines;
        for (const LogEntry& entry : runtime.log().captured())
            if (entry.level == LogLevel::Error) lines.push_back(entry.text);
        return lines;
    }
    std::shared_ptr<ReadyNetwork> addNetwork() {
        auto network = std::make_shared<ReadyNetwork>();
        BaseMobileAdsSDKManager::Instance(runtime).AdsManagerList().push_back(network);
        return network;
    }

    AdsTest* screen = nullptr;
};

TEST_F(AdsTestScreen, EveryButtonCallsTheOperationOfItsName) {
    load();
    const char* operations[] = {"TestReward",
                                "TestInter",
                                "ShowBanner",
                                "ShowInterButton",
                                "ShowRewardButton",
                                "HideBannerButton",
                                "ShowNextBanner",
                                "ShowNextInterButton",
                                "ShowNextRewardButton",
                                "Quit",
                                "ShowMediationTestSuite"};
    for (const char* operation : operations) {
        Button* b = button(operation);
        ASSERT_NE(b, nullptr) << operation;
        ASSERT_EQ(b->onClick.size(), 1u) << operation;
        EXPECT_EQ(b->onClick[0].operation, operation);
        EXPECT_EQ(b->onClick[0].target.get(), &screen->gameObject()) << operation;
    }
    EXPECT_EQ(screen->interButton.get(), button("ShowInterButton"));
    EXPECT_EQ(screen->rewardButton.get(), button("ShowRewardButton"));
    EXPECT_EQ(screen->bannerShow.get(), button("ShowBanner"));
    EXPECT_EQ(screen->bannerHide.get(), button("HideBannerButton"));
    EXPECT_GT(screen->curr, 0);
}

TEST_F(AdsTestScreen, StartingSwitchesBannersOnKeepsTheScreenAwakeAndStartsTheFacade) {
    StorePref::of(runtime).setDisableBannerAds(true);
    load();
    EXPECT_FALSE(StorePref::of(runtime).DisableBannerAds());
    EXPECT_EQ(runtime.service<Platform>().sleepTimeout(), Platform::kNeverSleep);
    // The start-up callback switches banners on again, whatever the configuration said.
    StorePref::of(runtime).setDisableBannerAds(true);
    waitForStartUp();
    EXPECT_FALSE(StorePref::of(runtime).DisableBannerAds());
}

TEST_F(AdsTestScreen, EveryFrameMakesTheAdvertButtonsInteractableButNotTheHideButton) {
    load();
    button("HideBannerButton")->interactable = false;
    EXPECT_FALSE(button("ShowInterButton")->interactable);
    frames(1);
    for (const char* name : {"ShowInterButton", "ShowRewardButton", "ShowBanner"}) {
        EXPECT_TRUE(button(name)->interactable) << name;
        button(name)->interactable = false;
    }
    frames(1);
    for (const char* name : {"ShowInterButton", "ShowRewardButton", "ShowBanner"})
        EXPECT_TRUE(button(name)->interactable) << name;
    EXPECT_FALSE(button("HideBannerButton")->interactable);
}

TEST_F(AdsTestScreen, EachAdvertButtonLogsItsCallbackAtErrorLevel) {
    load();
    waitForStartUp();
    addNetwork();
    addNetwork();
    frames(1);
    struct Case {
        const char* button;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"TestReward", {"======== Reward Ads Close callback got reward? True============="}},
        {"TestInter", {"======== Reward Ads Close callback  True============="}},
        {"ShowInterButton", {"======== Inter Ads Close callback True============="}},
        {"ShowRewardButton", {"======== Reward Ads Close callback True============="}},
        {"ShowNextInterButton", {"======== Inter Ads Close callback True============="}},
        {"ShowNextRewardButton",
         {"======== Reward Ads success: True  |type coins  |amount 2.5=============",
          "======== Reward Ads Close callback: True============="}},
        {"ShowMediationTestSuite", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(press(c.button), c.lines) << c.button;
}

TEST_F(AdsTestScreen, WithoutAdvertsTheCallbacksSayFalse) {
    load();
    waitForStartUp();
    EXPECT_EQ(press("TestReward"),
              std::vector<std::string>{"======== Reward Ads Close callback got reward? False============="});
    EXPECT_EQ(press("TestInter"),
              std::vector<std::string>{"======== Reward Ads Close callback  False============="});
    EXPECT_EQ(press("ShowNextInterButton"),
              std::vector<std::string>{"======== Inter Ads Close callback False============="});
}

TEST_F(AdsTestScreen, BannerButtonsShowTheCurrentOrTheNextNetworkAndHideThemAll) {
    load();
    waitForStartUp();
    auto first = addNetwork();
    auto second = addNetwork();
    press("ShowBanner");
    EXPECT_EQ(first->bannersShown + second->bannersShown, 1);
    press("ShowNextBanner");
    EXPECT_EQ(first->bannersShown + second->bannersShown, 2);
    press("HideBannerButton");
    EXPECT_GE(first->bannersHidden, 1);
    EXPECT_GE(second->bannersHidden, 1);
}

TEST_F(AdsTestScreen, QuitEndsTheRun) {
    load();
    press("Quit");
    EXPECT_TRUE(runtime.quitRequested());
}

TEST_F(AdsTestScreen, ACallbackArrivingAfterTheScreenIsGoneIsDropped) {
    load();
    waitForStartUp();
    // A network that keeps the close callback, as one whose advert is still up.
    struct HeldNetwork : ReadyNetwork {
        AdsEventHandler held;
        bool ShowInter(AdsEventHandler callback) override {
            held = std::move(callback);
            return true;
        }
    };
    auto network = std::make_shared<HeldNetwork>();
    BaseMobileAdsSDKManager::Instance(runtime).AdsManagerList().push_back(network);
    button("ShowInterButton")->press();
    runtime.scenes().createScene("elsewhere");
    ASSERT_TRUE(network->held);
    network->held(true);
    frames(2);
    EXPECT_FALSE(logged("======== Inter Ads Close callback"));
    EXPECT_TRUE(logged("dropped AdsTest ShowInterButton callback"));
}

}  // namespace
}  // namespace kerbside

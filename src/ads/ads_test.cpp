/*
 * Drives the advertising facade from the buttons of a diagnostics screen. start() brings the
 * facade up with the screen's own address and logging on, and the reflected operations then ask
 * for adverts in two ways: the Action calls go by placement name through the facade's checks,
 * while the ShowNext calls step to the next adapter and try that one alone. Each advert result
 * comes back through a callback bound to this component and ends as one log line.
 */
#include "ads/ads_test.h"

#include <charconv>
#include <chrono>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/log_utils.h"
#include "ads/store_pref.h"
#include "engine/core/bound_callback.h"
#include "engine/core/number_text.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform_service.h"

namespace kerbside {

namespace {

std::string flag(bool value) {
    return value ? "True" : "False";
}

// The shortest text that reads back as the same number: 10 as "10", 0.5 as "0.5".
std::string number(double value) {
    // A number that does not fit the buffer, or fails otherwise, becomes "?" so that the log line
    // is still written.
    char text[32];
    const auto [end, error] = writeDecimal(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

void makeInteractable(const Handle<Button>& button) {
    // The handle may refer to no button, in which case nothing happens.
    if (Button* b = button.get()) b->interactable = true;
}

}  // namespace

// The strings are the names under which fields and operations are registered, so renaming a method
// here means keeping or updating its string as well.
void AdsTest::reflect(TypeBuilder<AdsTest>& t) {
    t.field("interButton", &AdsTest::interButton);
    t.field("rewardButton", &AdsTest::rewardButton);
    t.field("bannerHide", &AdsTest::bannerHide);
    t.field("bannerShow", &AdsTest::bannerShow);
    t.field("curr", &AdsTest::curr);
    t.op("TestReward", &AdsTest::TestReward);
    t.op("TestInter", &AdsTest::TestInter);
    t.op("ShowBanner", &AdsTest::ShowBanner);
    t.op("ShowInterButton", &AdsTest::ShowInterButton);
    t.op("ShowRewardButton", &AdsTest::ShowRewardButton);
    t.op("HideBannerButton", &AdsTest::HideBannerButton);
    t.op("ShowNextBanner", &AdsTest::ShowNextBanner);
    t.op("ShowNextInterButton", &AdsTest::ShowNextInterButton);
    t.op("ShowNextRewardButton", &AdsTest::ShowNextRewardButton);
    t.op("Quit", &AdsTest::Quit);
    t.op("ShowMediationTestSuite", &AdsTest::ShowMediationTestSuite);
}

std::int64_t AdsTest::creationTicks() {
    // 100 ns ticks from 0001-01-01 to the Unix epoch.
    constexpr std::int64_t kEpochTicks = 621355968000000000;
    using namespace std::chrono;
    // One second is 1,000,000,000 ns, and divided by 100 that makes 10,000,000 ticks. The division
    // drops anything below a full tick.
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kEpochTicks + sinceEpoch / 100;
}

void AdsTest::start() {
    Runtime& rt = runtime();
    MobileAdsSDKManager::InitSDK(
        rt, kConfigAddress,
        boundTo<bool>(*this, "AdsTest InitSDK callback",
                      [this](bool) {
                          // By now the configuration has been applied, which may have switched
                          // banners off, so the switch is cleared again here. The adapters have
                          // already been built when this callback runs.
                          LogUtils::Log(runtime(), "========InitSDK Callback done=============");
                          StorePref::of(runtime()).setDisableBannerAds(false);
                      }),
        true);
    // InitSDK can return while the fetch is still running; this clears the switch for the time
    // until the callback does so again.
    StorePref::of(rt).setDisableBannerAds(false);
    rt.service<Platform>().setSleepTimeout(Platform::kNeverSleep);
}

void AdsTest::update() {
    // Set again on each update, so these three buttons stay usable even if something else disables
    // them; bannerHide is left as it is.
    makeInteractable(interButton);
    makeInteractable(rewardButton);
    makeInteractable(bannerShow);
}

void AdsTest::TestReward() {
    // No placement name is given, so the request is reported with an empty one. The line logs the
    // second flag, whether the reward was earned.
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(
        boundTo<bool, bool>(*this, "AdsTest TestReward callback", [this](bool, bool gotReward) {
            LogUtils::LogError(runtime(), "======== Reward Ads Close callback got reward? " +
                                              flag(gotReward) + "=============");
        }));
}

void AdsTest::TestInter() {
    // Even without a name the request passes the placement gate, so it can be answered false
    // although an interstitial is ready.
    BaseMobileAdsSDKManager::Instance(runtime()).ActionInter(
        boundTo<bool>(*this, "AdsTest TestInter callback", [this](bool success) {
            LogUtils::LogError(runtime(),
                               "======== Reward Ads Close callback  " + flag(success) + "=============");
        }));
}

void AdsTest::ShowBanner() {
    // False lets the mediation order choose among the adapters instead of stepping to the next
    // one.
    BaseMobileAdsSDKManager::Instance(runtime()).ShowBanner(false);
}

void AdsTest::ShowInterButton() {
    // Uses the placement "show", so that placement's switch and spacing rules decide first whether
    // any adapter is asked.
    BaseMobileAdsSDKManager::Instance(runtime()).ActionInter(
        "show", boundTo<bool>(*this, "AdsTest ShowInterButton callback", [this](bool success) {
            LogUtils::LogError(runtime(),
                               "======== Inter Ads Close callback " + flag(success) + "=============");
        }));
}

void AdsTest::ShowRewardButton() {
    // Rewarded requests are not checked against the gate, so "show" serves only for logs, reports
    // and the request itself. The first flag is logged here, not the earned one.
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(
        "show", boundTo<bool, bool>(*this, "AdsTest ShowRewardButton callback", [this](bool success, bool) {
            LogUtils::LogError(runtime(),
                               "======== Reward Ads Close callback " + flag(success) + "=============");
        }));
}

void AdsTest::HideBannerButton() {
    BaseMobileAdsSDKManager::Instance(runtime()).HideBanner();
}

void AdsTest::ShowNextBanner() {
    // True moves the banner cursor on and tries only that adapter; if it has no banner, the one on
    // screen stays.
    BaseMobileAdsSDKManager::Instance(runtime()).ShowBanner(true);
}

void AdsTest::ShowNextInterButton() {
    // Goes past the placement gate, but a successful show is still noted there and so counts
    // towards the spacing of later ActionInter calls.
    BaseMobileAdsSDKManager::Instance(runtime()).ShowInterstitial(
        boundTo<bool>(*this, "AdsTest ShowNextInterButton callback",
                      [this](bool success) {
                          LogUtils::LogError(runtime(), "======== Inter Ads Close callback " + flag(success) +
                                                            "=============");
                      }),
        true);
}

void AdsTest::ShowNextRewardButton() {
    // When nothing can be shown both callbacks still run, the reward one first with false, an
    // empty type and the amount 0, then the close one.
    BaseMobileAdsSDKManager::Instance(runtime()).ShowRewardedVideo(
        boundTo<bool, bool>(*this, "AdsTest ShowNextRewardButton callback",
                            [this](bool success, bool) {
                                LogUtils::LogError(runtime(), "======== Reward Ads Close callback: " +
                                                                  flag(success) + "=============");
                            }),
        boundTo<bool, const std::string&, double>(
            *this, "AdsTest ShowNextRewardButton reward callback",
            [this](bool success, const std::string& type, double amount) {
                LogUtils::LogError(runtime(), "======== Reward Ads success: " + flag(success) + "  |type " +
                                                  type + "  |amount " + number(amount) + "=============");
            }),
        true);
}

void AdsTest::Quit() {
    runtime().service<Platform>().quit();
}

// The networks' own mediation test suites do not exist here.
void AdsTest::ShowMediationTestSuite() {}

}  // namespace kerbside

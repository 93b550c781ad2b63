// The menu's wake, its start-up, the intro's hand-over, the outside services and
// leaving the game.

#include <exception>

#include "ads/analytics/analytics_utils.h"
#include "ads/analytics/leaderboard_manager.h"
#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/core/bound_callback.h"
#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/platform_service.h"
#include "engine/platform/push_notifications.h"
#include "engine/store/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "frontend/front_end_run.h"
#include "frontend/local_clock.h"
#include "frontend/main_menu.h"
#include "frontend/menu_service_settings.h"
#include "frontend/tempgarage.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool& MainMenu::onetime(Runtime& runtime) {
    return runtime.service<FrontEndRun>().onetime;
}
bool& MainMenu::LoginBool(Runtime& runtime) {
    return runtime.service<FrontEndRun>().LoginBool;
}

// One start-up step: what it throws is logged and the next step still runs.
template <class F>
void MainMenu::step(const char* what, F&& run) {
    runtime().guard(*this, what, std::forward<F>(run));
}

void MainMenu::awake() {
    step("wake: English descriptions", [&] {
        // The scene is built with the English texts; they are what English switches back to.
        English.assign(static_cast<std::size_t>(keys::kLevelCount), "");
        for (int i = 0; i < keys::kLevelCount; ++i)
            if (Text* text = refs::element(*this, Descriptions, i)) English[i] = text->text;
    });
    step("wake: brake lights", [&] { brakeLightsOff(); });
    // Every drive from the menu is a normal lesson in car 18 unless a mode button says
    // otherwise, whatever the last drive was.
    PreferenceStore& prefs = runtime().prefs();
    keys::set(prefs, keys::FreeModeValue, 0);
    keys::set(prefs, keys::Multi, 0);
    keys::set(prefs, keys::WhichCar, 18);
}

void MainMenu::start() {
    orvex();
    step("start-up: time scale", [&] {
        // The first intro of a run plays its title chain in slow motion and sets the time
        // scale back itself when the player taps to continue.
        Scene* scene = gameObject().scene();
        const Tempgarage* intro = scene ? scene->findObjectOfType<Tempgarage>(true) : nullptr;
        if (!intro || !intro->introPlaying()) runtime().setTimeScale(1);
    });
    step("start-up: first launch", [&] { firstLaunchDefaults(); });
    step("start-up: next level", [&] {
        if (keys::get(runtime().prefs(), keys::NextLevelShit) == 1) LevelvalueFunc2();
    });
    step("start-up: totals", [&] {
        Totalcash = keys::get(runtime().prefs(), keys::TotalCash);
        TotalGold = keys::get(runtime().prefs(), keys::TotalGold);
        CashAdjustments();
    });
    step("start-up: settings", [&] { applySavedSettings(); });
    step("start-up: level locks", [&] { levelLocks(); });
    step("start-up: car ownership", [&] { loadCarOwnership(); });
    step("start-up: daily reward", [&] {
        ClaimValue = keys::get(runtime().prefs(), keys::ClaimValue);
        runtime().log().log("ClaimValue: " + std::to_string(ClaimValue));
        dayCheck();
    });
    step("start-up: language", [&] { applySavedLanguage(); });
    step("start-up: showcase", [&] { CarDecisionFunc(); });
}

void MainMenu::firstLaunchDefaults() {
    PreferenceStore& prefs = runtime().prefs();
    const bool firstLaunch = keys::get(prefs, keys::FT) == 0;
    if (firstLaunch)
        keys::set(prefs, keys::Graphics,
                  keys::graphicsForMemory(runtime().service<Platform>().systemMemoryMB()));
    keys::set(prefs, keys::TUT, *keys::TUT.firstRun);
    if (!firstLaunch) {
        keys::set(prefs, keys::TUT, *keys::TUT.firstRun);
        return;
    }
    keys::set(prefs, keys::ComAdCounter, *keys::ComAdCounter.firstRun);
    renewPlayDate();
    keys::set(prefs, keys::TotalCash, *keys::TotalCash.firstRun);
    keys::set(prefs, keys::TotalGold, *keys::TotalGold.firstRun);
    keys::set(prefs, keys::DrivingSide, *keys::DrivingSide.firstRun);
    keys::set(prefs, keys::Controls, *keys::Controls.firstRun);
    keys::set(prefs, keys::Sfx, *keys::Sfx.firstRun);
    keys::set(prefs, keys::SV, *keys::SV.firstRun);
    keys::set(prefs, keys::FT, *keys::FT.firstRun);
    keys::set(prefs, keys::Car0, *keys::Car0.firstRun);
    keys::set(prefs, keys::ClaimValue, *keys::ClaimValue.firstRun);
    keys::set(prefs, keys::SAG, *keys::SAG.firstRun);
    show(PRivacy);
    show(LangugaePanel);
    isdailyrewardready = true;
}

void MainMenu::renewPlayDate() {
    keys::set(runtime().prefs(), keys::PlayDate, formatPlayDate(runtime().service<LocalClock>().now()));
}

void MainMenu::applySavedLanguage() {
    whichLanguage = keys::get(runtime().prefs(), keys::WLanguage);
    switch (whichLanguage) {
        case 0:
            EnglishFucntion();
            break;
        case 1:
            ChineseFunction();
            break;
        case 2:
            FrenchFucntion();
            break;
        case 3:
            SpanishFucntion();
            break;
        case 4:
            GermanFucntion();
            break;
        case 5:
            JapensesFucntion();
            break;
        default:
            break;  // an unknown language keeps the scene's own English texts and marks
    }
}

void MainMenu::MenuStarted() {
    two = 1;
    three = 2;
    invoke("checkdaily", 0.5);
    AASwooshFunc();
    if (runtime().service<Platform>().platform() == RuntimePlatform::IPhonePlayer)
        LeaderboardManager::AuthenticateToGameCenter(runtime());
}

void MainMenu::checkdaily() {
    if (!isdailyrewardready) return;
    ToDailReward();
    isdailyrewardready = false;
}

void MainMenu::orvex() {
    // A service that cannot start must never keep the player out of the menu.
    try {
        runtime().service<Platform>().setSleepTimeout(Platform::kNeverSleep);
        const MenuServiceSettings& settings = runtime().service<MenuServiceSettings>();
        MobileAdsSDKManager::InitSDK(
            runtime(), settings.adsConfigAddress,
            boundTo<bool>(
                *this, "MainMenu InitSDK callback",
                [this](bool) { runtime().log().log("========InitSDK Callback done============="); }),
            false);
        AnalyticsUtils::Init(runtime(), settings.analyticsKey);
        // The handler is class-wide and only writes to the log, so it stays valid in
        // every scene: a notification opened during a lesson is still heard.
        Runtime* run = &runtime();
        runtime().service<PushNotifications>().start(
            settings.pushApplicationId,
            [run](const std::string& result) { HandleNotificationOpened(*run, result); });
    } catch (const std::exception& e) {
        runtime().log().error(std::string("======== MainMenu service start-up failed: ") + e.what() +
                              "=============");
    } catch (...) {
        runtime().log().error("======== MainMenu service start-up failed: unknown error=============");
    }
}

void MainMenu::HandleNotificationOpened(Runtime& runtime, const std::string& result) {
    runtime.log().log("======== Notification opened: " + result + "=============");
}

void MainMenu::AddMediationTestSuiteButton() {
    if (trimmed(keys::get(runtime().prefs(), keys::TEST_SUITE)) != "true") return;
    try {
        runtime().log().log("Add ShowMediationTestSuite");
        Scene* scene = gameObject().scene();
        SceneObject* canvas = scene ? scene->find("Canvas", true) : nullptr;
        if (!canvas) throw std::runtime_error("the scene has no object named \"Canvas\"");
        SceneObject& button = scene->createObject("ShowMediationTestSuite", canvas);
        auto& rect = button.addComponent<RectTransform>();
        // Top-left corner, a fifth of the width and a tenth of the height, in any orientation.
        rect.anchorMin = {0, 0.9f};
        rect.anchorMax = {0.2f, 1};
        rect.anchoredPosition = {0, 0};
        rect.sizeDelta = {0, 0};
        button.addComponent<Image>();
        auto& click = button.addComponent<Button>();
        click.onClick.push_back(UiBinding::call(gameObject().handle(), kTypeName, "ShowMediationTestSuite"));
    } catch (const std::exception& e) {
        runtime().log().error(std::string("AddMediationTestSuiteButton failed: ") + e.what());
    }
}

void MainMenu::ShowMediationTestSuite() {}

void MainMenu::onApplicationQuit() {
    keys::set(runtime().prefs(), keys::WhichCar, tempCarValue);
}

}  // namespace kerbside

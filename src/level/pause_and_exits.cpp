// Pausing and leaving a lesson. Behind a window the game runs a hundred times slower
// (not stopped) and the chase camera draws only 10 units ahead. Every exit goes through
// the menu (build index 0); even the next lesson is started from there.

#include <limits>
#include <string>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/bound_callback.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform_service.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/preference_store.h"
#include "level/my_game_manager.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

constexpr double kWindowTimeScale = 0.01;
constexpr float kWindowFarClip = 10;
constexpr int kMenuBuild = 0;
constexpr std::int32_t kLastLevel = 39;

}  // namespace

void MyGameManager::showDisplaysOfTheDrive(bool shown) {
    for (std::int32_t i = 0; i < 4; ++i) setEntryShown(DamageStatsother, i, shown);
}

void MyGameManager::Pause() {
    runtime().setTimeScale(kWindowTimeScale);
    runtime().service<AudioSystem>().setPaused(true);
    // A second pause (a key or a focus loss while a window is up) keeps the distance
    // saved by the first.
    const float current = farClip();
    if (current != kWindowFarClip) TempCamFarValue = current;
    setFarClip(kWindowFarClip);
    BaseMobileAdsSDKManager::Instance(runtime()).ActionInter(
        "pause", boundTo<bool>(*this, "the pause advert's close", [](bool) {}));
    if (isMistakeLevel(LevelValue)) setShown(MistakesObject, false);
    showDisplaysOfTheDrive(false);
    if (ismultiplayer) setShown(MulCanvas, false);
}

void MyGameManager::Resume() {
    runtime().setTimeScale(1);
    if (keys::get(runtime().prefs(), keys::Sfx) == 1) runtime().service<AudioSystem>().setPaused(false);
    setShown(Info, false);
    TransmissionDecision();
    setFarClip(TempCamFarValue);
    if (isMistakeLevel(LevelValue) && MistakesBool) setShown(MistakesObject, true);
    showDisplaysOfTheDrive(true);
    if (ismultiplayer) setShown(MulCanvas, true);
}

void MyGameManager::loadBuild(int buildIndex) {
    runtime().scenes().loadAsync(buildIndex);
}

void MyGameManager::Restart() {
    setShown(LoadingImage, true);
    loadBuild(runtime().scenes().activeBuildIndex());
}

void MyGameManager::MainMenu() {
    if (ismultiplayer) setShown(MulCanvas, false);
    setShown(LoadingImage, true);
    loadBuild(kMenuBuild);
}

void MyGameManager::Backtomenu() {
    loadBuild(kMenuBuild);
}

void MyGameManager::Next() {
    if (LevelValue >= kLastLevel) return;
    PreferenceStore& prefs = runtime().prefs();
    const std::int32_t presses = keys::get(prefs, keys::ComAdCounter);
    if (presses < std::numeric_limits<std::int32_t>::max()) keys::set(prefs, keys::ComAdCounter, presses + 1);
    if (keys::get(prefs, keys::ComAdCounter) == 1) keys::set(prefs, keys::ComAdCounter, 0);
    setShown(LoadingImage, true);
    const std::int32_t stored = keys::get(prefs, keys::WhichLevel);
    if (stored < std::numeric_limits<std::int32_t>::max()) {
        keys::set(prefs, keys::WhichLevel, stored + 1);
    } else {
        configError("the saved \"WhichLevel\" " + std::to_string(stored) + " has no next level; it is kept");
    }
    keys::set(prefs, keys::NextLevelShit, 1);
    loadBuild(kMenuBuild);
}

void MyGameManager::openStorePage() {
    Platform& platform = runtime().service<Platform>();
    // The identifier is checked to be a plain reverse-domain name when it is set, so it
    // can go into the address as it is.
    const std::string& id = platform.applicationIdentifier();
    const bool android = platform.platform() == RuntimePlatform::Android;
    platform.openURL(android ? "market://details?id=" + id
                             : "https://play.google.com/store/apps/details?id=" + id);
}

void MyGameManager::Rate() {
    openStorePage();
}
void MyGameManager::More() {
    openStorePage();
}

// The driving scene has no social or web links; its buttons are bound for the windows'
// shared layout only.
void MyGameManager::FaceBook() {}
void MyGameManager::Insta() {}
void MyGameManager::PrivacyPolicy() {}
void MyGameManager::Website() {}

void MyGameManager::checkInternetFunc() {
    setShown(CheckInternet, true);
}

}  // namespace kerbside

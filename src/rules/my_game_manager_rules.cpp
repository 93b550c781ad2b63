// Failure and revive. When the damage or the mistakes run out, the failure window offers
// a revive for a rewarded video while a five-second countdown runs (the frame step runs
// it, and holds it while an advert covers the screen); the video's reward refills the
// counter that ran out and the drive goes on, the end of the countdown fails the lesson.

#include <exception>
#include <string>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/bound_callback.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "engine/vehicle/vehicle_controller.h"
#include "level/my_game_manager.h"
#include "rules/drive_journal.h"
#include "rules/reward_log.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

constexpr double kWindowTimeScale = 0.01;
constexpr float kWindowFarClip = 10;
constexpr float kReviveSeconds = 5;
constexpr std::int32_t kFullMistakes = 5;

}  // namespace

void MyGameManager::openReviveWindow(const char* caller, const ObjectRef& offer, const char* placement) {
    runtime().log().log(caller);
    runtime().service<AudioSystem>().setPaused(true);
    // The town keeps moving behind the window: the time scale stays as it is.
    reviveBool = true;
    setShown(UIPArent, true);
    setShown(FailWindow, true);
    setShown(offer, true);
    BaseMobileAdsSDKManager::Instance(runtime()).ActionInter(
        placement,
        boundTo<bool>(*this, std::string("the \"") + placement + "\" advert's close", [](bool) {}));
}

void MyGameManager::ReviveCallerDamage() {
    openReviveWindow("ReviveCallerDamage", ReviveDamage, "fail1");
}

void MyGameManager::ReviveCallerMistakes() {
    openReviveWindow("ReviveCallerMistakes", ReviveMistakes, "fail2");
}

void MyGameManager::LevelFailedFunc() {
    runtime().log().log("LevelFailedFunc");
    runtime().service<DriveJournal>().failed(*this);
    runtime().setTimeScale(kWindowTimeScale);
    setFarClip(kWindowFarClip);
    // The failure window stays up with its restart and menu buttons; only the offers go.
    setShown(ReviveMistakes, false);
    setShown(ReviveDamage, false);
    if (isMistakeLevel(LevelValue)) setShown(MistakesObject, false);
    showDisplaysOfTheDrive(false);
    BaseMobileAdsSDKManager::Instance(runtime()).ActionInter(
        "fail3", boundTo<bool>(*this, "the \"fail3\" advert's close", [](bool) {}));
}

void MyGameManager::DamageRevive() {
    setShown(Info, false);
    runtime().log().log("======== DamageRevive=============");
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(
        boundTo<bool, bool>(*this, "the damage revive's reward", [this](bool success, bool gotReward) {
            Log& log = runtime().log();
            try {
                log.log(rewardLine(success, "GiveDamageReviveReward", gotReward));
                if (gotReward) GiveDamageReviveReward();
                log.log("getReward " + std::string(logBool(gotReward)));
            } catch (const std::exception& e) {
                log.error(std::string("======== GiveDamageReviveReward failed: ") + e.what() +
                          "=============");
            }
        }));
}

void MyGameManager::MistakesRevive() {
    setShown(Info, false);
    runtime().log().log("======== MistakesRevive=============");
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(
        boundTo<bool, bool>(*this, "the mistakes revive's reward", [this](bool success, bool gotReward) {
            Log& log = runtime().log();
            try {
                log.log(rewardLine(success, "GiveMistakesReviveReward", gotReward));
                if (gotReward) GiveMistakesReviveReward();
            } catch (const std::exception& e) {
                log.error(std::string("======== GiveMistakesReviveReward failed: ") + e.what() +
                          "=============");
            }
        }));
}

// Back to driving as Resume does it: full speed, the normal draw distance, and the sound
// only if the player has it on.
void MyGameManager::resumeAfterRevive() {
    runtime().setTimeScale(1);
    setFarClip(TempCamFarValue);
    if (keys::get(runtime().prefs(), keys::Sfx) == 1) runtime().service<AudioSystem>().setPaused(false);
    revivetimer = kReviveSeconds;
}

void MyGameManager::closeReviveWindow(const ObjectRef& offer) {
    setShown(UIPArent, false);
    setShown(FailWindow, false);
    setShown(offer, false);
    showRewardNotice();
}

void MyGameManager::GiveDamageReviveReward() {
    resumeAfterRevive();
    damageValue = damageValueConst;
    if (VehicleController* car = PlayerCarScript.get())
        car->repair();
    else
        configError("PlayerCarScript is not set; the car is not repaired");
    reviveBool = false;
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < damagebars.size(); ++i)
        setEntryShown(damagebars, i, i <= damageValue);
    closeReviveWindow(ReviveDamage);
}

// The damage and the car stay as they are: only the mistakes ran out.
void MyGameManager::GiveMistakesReviveReward() {
    resumeAfterRevive();
    MistakesValue = kFullMistakes;
    reviveBool = false;
    for (std::int32_t i = 0; static_cast<std::size_t>(i) < MistakesBars.size(); ++i)
        setEntryShown(MistakesBars, i, true);
    closeReviveWindow(ReviveMistakes);
}

}  // namespace kerbside

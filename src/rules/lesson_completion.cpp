// The end of a lesson in the parking bay: the completion window, the payout of the cash
// score, the totals and the completed lesson saved, the score and the lesson's
// achievement reported, and the window's two rewarded videos (double cash, free cash).

#include <cstdint>
#include <optional>
#include <string>

#include "ads/analytics/leader_lanecrest.h"
#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/bound_callback.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/game_services.h"
#include "engine/platform/platform_service.h"
#include "engine/store/preference_store.h"
#include "engine/ui/text.h"
#include "level/my_game_manager.h"
#include "rules/drive_journal.h"
#include "rules/lesson_payout.h"
#include "rules/reward_log.h"
#include "state/saved_keys.h"

namespace kerbside {

namespace {

constexpr double kWindowTimeScale = 0.01;
constexpr float kWindowFarClip = 10;
constexpr double kWindowSlowdownDelay = 3;
constexpr double kNoticeSeconds = 3;
constexpr std::int32_t kFreeCash = 500;

// Takes the handle by reference because fieldName() is given its address to name the field in the
// error. Pass the manager's own member, never a local copy.
void showNumber(MyGameManager& manager, const Handle<Text>& text, std::int32_t value) {
    if (Text* t = text.get())
        t->text = std::to_string(value);
    else
        manager.configError(manager.fieldName(&text) + " is not set; it cannot show " +
                            std::to_string(value));
}

}  // namespace

// The close callback does nothing but log, so the payout does not depend on how the advert ends.
void MyGameManager::CompleteWindow() {
    BaseMobileAdsSDKManager::Instance(runtime()).ActionInter(
        "win", boundTo<bool>(*this, "the \"win\" advert's close", [this](bool success) {
            runtime().log().log("======== Inter Ads Close callback: " + std::string(logBool(success)) +
                                "=============");
        }));
    // The lesson is paid at once; the advert plays over the completion window.
    CompleteWindowExecute();
}

// Meant to run once per lesson: CurrentCash goes in as the score and comes out as the payout, so a
// second run would price the payout as if it were a score.
void MyGameManager::CompleteWindowExecute() {
    runtime().service<AudioSystem>().setPaused(true);
    setFarClip(kWindowFarClip);
    setShown(UIPArent, true);
    setShown(Completewindow, true);

    // A score of 700 pays 10000 cash and 10 gold: CurrentCash goes from 700 to 10000, while gold
    // already held in CurrentGold is kept and 3 becomes 13.
    const LessonPayout payout = lessonPayout(CurrentCash);
    CurrentCash = payout.cash;
    CurrentGold = saturatingAdd(CurrentGold, payout.gold);
    // Must follow the two assignments above, since it reports CurrentCash, which is the payout by
    // now and not the raw score.
    reportCompletion();

    TotalCash = saturatingAdd(TotalCash, CurrentCash);
    TotalGold = saturatingAdd(TotalGold, CurrentGold);
    // Runs after the totals are raised, so the texts show the new balances.
    CashAdjustment();
    PreferenceStore& prefs = runtime().prefs();
    keys::set(prefs, keys::TotalCash, TotalCash);
    keys::set(prefs, keys::TotalGold, TotalGold);
    // A level without a key is reported but not fatal; the totals above are already stored by
    // then.
    if (const std::optional<std::string> completed = keys::levelKey(LevelValue))
        prefs.setInt(*completed, 1);
    else
        configError("level " + std::to_string(LevelValue) +
                    " has no completion key; it is not saved as completed");
    // The journal gets the payout's own gold, which is less than CurrentGold when the drive had
    // already earned some.
    runtime().service<DriveJournal>().completed(*this, payout.cash, payout.gold);

    // The window's animation plays at full speed before the town slows down behind it.
    invoke("Time0", kWindowSlowdownDelay);
    if (isMistakeLevel(LevelValue)) setShown(MistakesObject, false);
    showDisplaysOfTheDrive(false);
}

// Silently does nothing off Android or when the player is not signed in; the payout and the saved
// totals do not depend on it.
void MyGameManager::reportCompletion() {
    if (runtime().service<Platform>().platform() != RuntimePlatform::Android) return;
    GameServices& services = runtime().service<GameServices>();
    if (!services.isSignedIn()) return;
    services.reportScore(LeaderLanecrest::leaderboard_driving_points, CurrentCash);
    // Levels without an achievement give null and are skipped; 100.0 reports the achievement as
    // complete in one step.
    if (const char* achievement = lessonAchievement(LevelValue)) services.reportProgress(achievement, 100.0);
}

// Copies the four amounts into the window texts and changes none of them. Code that changes an
// amount has to call this afterwards, or the texts keep the old number.
void MyGameManager::CashAdjustment() {
    showNumber(*this, CDOllarText, TotalCash);
    showNumber(*this, FDOllarText, TotalCash);
    showNumber(*this, PDOllarText, TotalCash);
    showNumber(*this, CGoldText, TotalGold);
    showNumber(*this, FGoldText, TotalGold);
    showNumber(*this, PGoldText, TotalGold);
    showNumber(*this, CCDollarText, CurrentCash);
    showNumber(*this, CCGoldText, CurrentGold);
}

// The notice is hidden before the advert starts, and showRewardNotice() brings it back only once a
// reward is given.
void MyGameManager::GamePlayDoubleCash() {
    setShown(Info, false);
    runtime().log().log("======== GamePlayDoubleCash=============");
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(
        boundTo<bool, bool>(*this, "the double cash reward", [this](bool success, bool gotReward) {
            runtime().log().log(rewardLine(success, "GiveDoubleCashReward", gotReward));
            // The reward hangs on gotReward alone; success is only written to the log.
            if (gotReward) GiveDoubleCashReward();
        }));
}

void MyGameManager::GamePlayFreeCash() {
    setShown(Info, false);
    runtime().log().log("======== GamePlayFreeCash=============");
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(
        boundTo<bool, bool>(*this, "the free cash reward", [this](bool success, bool gotReward) {
            runtime().log().log(rewardLine(success, "GiveFreeCashReward", gotReward));
            if (gotReward) GiveFreeCashReward();
        }));
}

// The lesson's payout is credited once more, and the window shows it doubled.
void MyGameManager::GiveDoubleCashReward() {
    // The credit has to come before the doubling. With CurrentCash at 5000 the total gains 5000
    // and the window then shows 10000; the other way round the total would gain 10000.
    grantCash(CurrentCash);
    CurrentCash = saturatingAdd(CurrentCash, CurrentCash);
    CashAdjustment();
    showRewardNotice();
}

// Raises the total only; CurrentCash keeps showing the lesson's own payout.
void MyGameManager::GiveFreeCashReward() {
    grantCash(kFreeCash);
    CashAdjustment();
    showRewardNotice();
}

// Saves the new total at once, but leaves the texts alone: both callers follow it with
// CashAdjustment().
void MyGameManager::grantCash(std::int32_t amount) {
    TotalCash = saturatingAdd(TotalCash, amount);
    keys::set(runtime().prefs(), keys::TotalCash, TotalCash);
}

// The timer finds hideInfo by its registered name, so the string here and the one in
// reflectRuleOperations() must stay the same.
void MyGameManager::showRewardNotice() {
    setShown(Info, true);
    invoke("hideInfo", kNoticeSeconds);
}

// Started by name from CompleteWindowExecute(), 3 seconds after the window opens.
void MyGameManager::Time0() {
    runtime().setTimeScale(kWindowTimeScale);
}

void MyGameManager::hideInfo() {
    setShown(Info, false);
}

}  // namespace kerbside

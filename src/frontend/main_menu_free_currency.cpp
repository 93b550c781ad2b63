// Free currency: rewarded videos for 500 cash or 3 gold, the one-time like and rate
// bonuses, the 10000 cash button, and the social window's links.
//
// The like and rate bonuses are paid 4 s after the press, and their keys record the
// payment, not the press: a player who leaves the menu inside those 4 s loses that
// grant but keeps the bonus for a later press. While a grant waits, further presses
// schedule nothing.

#include <limits>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/log_utils.h"
#include "engine/core/bound_callback.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform_service.h"
#include "engine/store/preference_store.h"
#include "frontend/main_menu.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

// Totals only grow; a damaged store near the limit stays at the limit instead of wrapping.
std::int32_t grown(std::int32_t total, std::int32_t amount) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    return total > kMax - amount ? kMax : total + amount;
}

const char* trueFalse(bool flag) {
    return flag ? "True" : "False";
}

constexpr double kBonusDelay = 4;
constexpr std::int32_t kLikeBonus = 5000;
constexpr std::int32_t kRateBonus = 10000;
constexpr std::int32_t kDownloadBonus = 10000;

}  // namespace

void MainMenu::addCash(std::int32_t amount) {
    Totalcash = grown(Totalcash, amount);
    keys::set(runtime().prefs(), keys::TotalCash, Totalcash);
    CashAdjustments();
}

void MainMenu::addGold(std::int32_t amount) {
    TotalGold = grown(TotalGold, amount);
    keys::set(runtime().prefs(), keys::TotalGold, TotalGold);
    CashAdjustments();
}

void MainMenu::rewardedVideo(const char* grant, void (MainMenu::*give)()) {
    AANextFunc();
    BaseMobileAdsSDKManager::Instance(runtime()).ActionReward(boundTo<bool, bool>(
        *this, std::string("MainMenu ") + grant + " reward callback",
        [this, grant, give](bool success, bool gotReward) {
            LogUtils::LogError(runtime(), std::string("======== Reward Ads success: ") + trueFalse(success) +
                                              "  |" + grant + " " + trueFalse(gotReward) + "=============");
            if (gotReward) (this->*give)();
        }));
}

void MainMenu::GetFreeCash() {
    rewardedVideo("GiveFreeCashReward", &MainMenu::GiveFreeCashReward);
}
void MainMenu::GetFreeGold() {
    rewardedVideo("GiveFreeGoldReward", &MainMenu::GiveFreeGoldReward);
}
void MainMenu::GiveFreeCashReward() {
    addCash(500);
}
void MainMenu::GiveFreeGoldReward() {
    addGold(3);
}

void MainMenu::GetFacebookLikeMoney() {
    AANextFunc();
    if (keys::get(runtime().prefs(), keys::GiveFMoney) != 0 || likeGrantPending_) return;
    invoke("GiveFMoney", kBonusDelay);
    likeGrantPending_ = true;
}

void MainMenu::GiveFMoney() {
    likeGrantPending_ = false;
    addCash(kLikeBonus);
    keys::set(runtime().prefs(), keys::GiveFMoney, 1);
}

void MainMenu::GetRateMoney() {
    AANextFunc();
    if (keys::get(runtime().prefs(), keys::GiveRMoney) == 0 && !rateGrantPending_) {
        invoke("GiveRMoney", kBonusDelay);
        rateGrantPending_ = true;
    }
    runtime().log().log(runtime().service<Platform>().applicationIdentifier());
    openStorePage();
}

void MainMenu::GiveRMoney() {
    rateGrantPending_ = false;
    addCash(kRateBonus);
    keys::set(runtime().prefs(), keys::GiveRMoney, 1);
}

void MainMenu::GRN123() {
    addCash(kDownloadBonus);
    keys::set(runtime().prefs(), keys::DOWNLOADED, 1);
}

// The store's own page of this game. The identifier is checked by the platform (letters,
// digits, '.', '_', '-'), and the address is handed to the opener as one argument.
void MainMenu::openStorePage() {
    Platform& platform = runtime().service<Platform>();
    const std::string& id = platform.applicationIdentifier();
    switch (platform.platform()) {
        case RuntimePlatform::Android:
            platform.openURL("market://details?id=" + id);
            break;
        case RuntimePlatform::IPhonePlayer:
            platform.openURL("itms-apps://itunes.apple.com/app/" + id);
            break;
        default:
            platform.openURL("https://play.google.com/store/apps/details?id=" + id);
            break;
    }
}

void MainMenu::Rate() {
    AANextFunc();
    openStorePage();
}

void MainMenu::FaceBook() {
    AANextFunc();
}
void MainMenu::Insta() {
    AANextFunc();
}
void MainMenu::PrivacyPolicy() {
    AANextFunc();
}
void MainMenu::Website() {
    AANextFunc();
}
void MainMenu::More() {
    AANextFunc();
}

void MainMenu::checkInternetFunc() {
    show(CheckInternet);
}

}  // namespace kerbside

// The daily reward: a ladder of seven days (cash, two cars, cash, gold, gold, a car).
// At each start-up the day check compares "PlayDate" with the clock: away more than two
// whole days restarts the ladder, one or two days make the next day claimable, less
// shows what has been claimed. A waiting reward opens its window after the intro.

#include <array>
#include <limits>

#include "engine/core/reflect/field_refs.h"
#include "engine/core/runtime.h"
#include "engine/store/preference_store.h"
#include "frontend/local_clock.h"
#include "frontend/main_menu.h"
#include "state/saved_keys.h"

namespace kerbside {
namespace {

constexpr int kDays = 7;

struct DayReward {
    std::int32_t cash = 0;
    std::int32_t gold = 0;
    int car = -1;  // the car won, or -1
};

constexpr std::array<DayReward, kDays> kLadder{{
    {10000, 0, -1},
    {0, 0, 3},
    {0, 0, 6},
    {50000, 0, -1},
    {0, 100, -1},
    {0, 150, -1},
    {0, 0, 12},
}};

// Restarting the ladder is the answer to an unreadable date too.
constexpr std::int64_t kRestart = std::numeric_limits<std::int64_t>::max();

}  // namespace

Handle<Button>& MainMenu::claimButton(int day) {
    Handle<Button>* buttons[] = {&ClaimButton0, &ClaimButton1, &ClaimButton2, &ClaimButton3,
                                 &ClaimButton4, &ClaimButton5, &ClaimButton6};
    return *buttons[day];
}

Handle<Text>& MainMenu::claimLabel(int day) {
    Handle<Text>* labels[] = {&Claim0, &Claim1, &Claim2, &Claim3, &Claim4, &Claim5, &Claim6};
    return *labels[day];
}

Handle<Text>& MainMenu::claimedLabel(int day) {
    Handle<Text>* labels[] = {&Claimed0, &Claimed1, &Claimed2, &Claimed3, &Claimed4, &Claimed5, &Claimed6};
    return *labels[day];
}

void MainMenu::markClaimed(int day) {
    if (Text* label = refs::get(*this, claimLabel(day))) label->gameObject().setActive(false);
    if (Text* label = refs::get(*this, claimedLabel(day))) label->gameObject().setActive(true);
    if (Button* button = refs::get(*this, claimButton(day))) button->interactable = false;
}

void MainMenu::dayCheck() {
    PreferenceStore& prefs = runtime().prefs();
    const std::string saved = keys::get(prefs, keys::PlayDate);
    const LocalDateTime now = runtime().service<LocalClock>().now();
    std::int64_t days = kRestart;
    if (const auto playDate = parsePlayDate(saved))
        days = wholeDaysBetween(*playDate, now);
    else
        runtime().log().warning("MainMenu: the saved PlayDate \"" + saved +
                                "\" is not a date and time of the form 2026-12-23T03:45:22; the daily reward "
                                "starts again from day 1");

    if (days > 2) {
        keys::set(prefs, keys::ClaimValue, 0);
        ClaimValue = 0;
        // A new reference date, so that the next start does not restart the ladder again.
        renewPlayDate();
        ClaimHandler();
        isdailyrewardready = true;
    } else if (days >= 1) {
        renewPlayDate();
        ClaimHandler();
        isdailyrewardready = true;
    } else {
        ClaimHandler2();
    }
}

void MainMenu::ClaimHandler() {
    const std::int32_t n = ClaimValue;
    if (n < 1 || n > kDays) return;  // position 0, or a damaged one: day 1 stays claimable
    for (int day = 0; day < n; ++day) markClaimed(day);
    if (n < kDays)
        if (Button* next = refs::get(*this, claimButton(n))) next->interactable = true;
}

void MainMenu::ClaimHandler2() {
    const std::int32_t n = ClaimValue;
    if (n < 1 || n > kDays) return;
    for (int day = 0; day < n; ++day) markClaimed(day);
}

void MainMenu::claim(int day) {
    const DayReward& reward = kLadder[static_cast<std::size_t>(day)];
    AANextFunc();
    if (Text* label = refs::get(*this, claimLabel(day))) label->gameObject().setActive(false);
    if (Text* label = refs::get(*this, claimedLabel(day))) label->gameObject().setActive(true);
    if (reward.cash > 0) addCash(reward.cash);
    if (reward.gold > 0) addGold(reward.gold);
    ClaimValue = day + 1;
    keys::set(runtime().prefs(), keys::ClaimValue, ClaimValue);
    if (Button* button = refs::get(*this, claimButton(day))) button->interactable = false;
    if (reward.car >= 0) {
        runtime().prefs().setInt(*keys::carKey(reward.car), 1);
        if (std::int32_t* owned = refs::at(*this, CarStatus, reward.car)) *owned = 1;
        CarDecisionFunc();
    }
    FromDailyReward();
}

void MainMenu::Claim0Func() {
    claim(0);
}
void MainMenu::Claim1Func() {
    claim(1);
}
void MainMenu::Claim2Func() {
    claim(2);
}
void MainMenu::Claim3Func() {
    claim(3);
}
void MainMenu::Claim4Func() {
    claim(4);
}
void MainMenu::Claim5Func() {
    claim(5);
}
void MainMenu::Claim6Func() {
    claim(6);
}

}  // namespace kerbside

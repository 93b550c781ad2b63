// The rule verdicts the zones ask for, and the two counters behind them. Each verdict
// shows its panel and starts the panel's hide sequence; its row of the verdict table
// (verdict_table.h) says whether the buzzer sounds, what it does to the cash (a loss
// never takes the score below 0) and whether it costs a mistake bar, on a level that
// counts mistakes, or a damage bar. A counter that runs out opens the revive offer.

#include <limits>

#include "engine/core/runtime.h"
#include "level/my_game_manager.h"
#include "level/verdict_table.h"
#include "rules/drive_journal.h"

namespace kerbside {

namespace {

// One down, without running past the smallest int however often a counter is hit
// after it ran out.
void countDown(std::int32_t& counter) {
    if (counter > std::numeric_limits<std::int32_t>::min()) --counter;
}

}  // namespace

void MyGameManager::giveVerdict(Verdict verdict) {
    const VerdictRow& row = verdictRow(verdict);
    const std::int32_t cashBefore = CurrentCash;
    if (row.buzzer) buzzer();
    setShown(this->*row.panel, true);
    // The damage is counted before the panel's hide sequence starts: the revive offer it
    // may open comes first.
    if (row.counts == Counts::Damage) countDamage();
    startSequence(hideLater(&row));
    if (row.cash >= 0)
        addCash(row.cash);
    else
        loseCash(-row.cash);
    if (row.counts == Counts::Mistake) mistake();
    runtime().service<DriveJournal>().verdict(*this, row, cashBefore);
}

void MyGameManager::buzzer() {
    playOnCamera(Buzzer);
}

void MyGameManager::mistake() {
    if (MistakesBool) Mistakes();
}

void MyGameManager::DoubleLineFunction() {
    if (!DoubleLineVarBool) return;  // one crossing over several zones counts once
    DoubleLineVarBool = false;
    giveVerdict(Verdict::DoubleLine);
}

void MyGameManager::StopFunctionStay() {
    StopSignBool = true;
    giveVerdict(Verdict::StopCorrect);
}

void MyGameManager::StopFunctionExit() {
    if (StopSignBool) {
        StopSignBool = false;
        return;
    }
    giveVerdict(Verdict::StopFine);
}

void MyGameManager::YieldFunctionStay() {
    YieldSignBool = true;
    giveVerdict(Verdict::YieldCorrect);
}

void MyGameManager::YieldFunctionExit() {
    if (YieldSignBool) {
        YieldSignBool = false;
        return;
    }
    giveVerdict(Verdict::YieldFine);
}

void MyGameManager::GreenLightFunc() {
    giveVerdict(Verdict::GreenLight);
}

void MyGameManager::RedLightFunc() {
    giveVerdict(Verdict::RedLight);
}

void MyGameManager::EnterFromHere() {
    giveVerdict(Verdict::Enter);
}

void MyGameManager::DonotEnter() {
    giveVerdict(Verdict::DoNotEnter);
}

void MyGameManager::UTFFunc() {
    giveVerdict(Verdict::UTurn);
}

void MyGameManager::UTNFFunc() {
    giveVerdict(Verdict::UTurnFine);
}

void MyGameManager::RTFUnnc() {
    giveVerdict(Verdict::RightTurn);
}

void MyGameManager::NRTFUnnc() {
    giveVerdict(Verdict::RightTurnFine);
}

void MyGameManager::RSFFunct() {
    giveVerdict(Verdict::RoadSignFollowed);
}

void MyGameManager::RSNFFunct() {
    giveVerdict(Verdict::RoadSignNotFollowed);
}

void MyGameManager::OverSpeedFunction() {
    giveVerdict(Verdict::OverSpeeding);
}

void MyGameManager::Accident() {
    giveVerdict(Verdict::Accident);
}

void MyGameManager::Mistakes() {
    if (MistakesValue >= 0) setEntryShown(MistakesBars, MistakesValue, false);
    countDown(MistakesValue);
    if (MistakesValue < 0) ReviveCallerMistakes();
}

void MyGameManager::countDamage() {
    if (damageValue >= 0) setEntryShown(damagebars, damageValue, false);
    countDown(damageValue);
    if (damageValue < 0) ReviveCallerDamage();
}

}  // namespace kerbside

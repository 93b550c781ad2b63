// The rule verdicts the zones ask for, and the two counters behind them. Each verdict
// shows its panel and starts the panel's hide sequence; an offence may sound the
// buzzer, costs cash (never below 0) and, on a level that counts mistakes, a mistake
// bar; an accident costs a damage bar. A counter that runs out opens the revive offer.

#include <limits>

#include "engine/core/runtime.h"
#include "level/my_game_manager.h"

namespace kerbside {

namespace {

// One down, without running past the smallest int however often a counter is hit
// after it ran out.
void countDown(std::int32_t& counter) {
    if (counter > std::numeric_limits<std::int32_t>::min()) --counter;
}

}  // namespace

void MyGameManager::showVerdict(const ObjectRef& panel, float rule) {
    setShown(panel, true);
    startSequence(OFFRules(rule));
}

void MyGameManager::buzzer() {
    playOnCamera(Buzzer);
}

void MyGameManager::mistake() {
    if (MistakesBool) Mistakes();
}

void MyGameManager::DoubleLineFunction() {
    if (!DoubleLineVarBool) return;  // one crossing over several zones counts once
    buzzer();
    showVerdict(DoubleLineVar, 1);
    DoubleLineVarBool = false;
    loseCash(20);
    mistake();
}

void MyGameManager::StopFunctionStay() {
    StopSignBool = true;
    showVerdict(StopVarCorrect, 2.1f);
    addCash(100);
}

void MyGameManager::StopFunctionExit() {
    if (StopSignBool) {
        StopSignBool = false;
        return;
    }
    buzzer();
    showVerdict(StopVarFine, 2);
    loseCash(20);
    mistake();
}

void MyGameManager::YieldFunctionStay() {
    YieldSignBool = true;
    showVerdict(YieldCorrect, 6);
    addCash(100);
}

void MyGameManager::YieldFunctionExit() {
    if (YieldSignBool) {
        YieldSignBool = false;
        return;
    }
    buzzer();
    showVerdict(YieldFine, 6.1f);
    loseCash(20);
    mistake();
}

void MyGameManager::GreenLightFunc() {
    showVerdict(GreenLight, 4);
    addCash(100);
}

void MyGameManager::RedLightFunc() {
    buzzer();
    showVerdict(RedLight, 4.1f);
    loseCash(20);
    mistake();
}

void MyGameManager::EnterFromHere() {
    showVerdict(DNECorrect, 7);
    addCash(100);
}

void MyGameManager::DonotEnter() {
    showVerdict(DNEFine, 7.1f);
    loseCash(20);
    mistake();
}

void MyGameManager::UTFFunc() {
    showVerdict(UTF, 8);
    addCash(100);
}

void MyGameManager::UTNFFunc() {
    showVerdict(UTNF, 8.1f);
    loseCash(20);
    mistake();
}

void MyGameManager::RTFUnnc() {
    showVerdict(RT, 9);
    addCash(100);
}

void MyGameManager::NRTFUnnc() {
    showVerdict(NRT, 9.1f);
    loseCash(20);
    mistake();
}

void MyGameManager::RSFFunct() {
    showVerdict(RoadSignFollowed, 11);
    addCash(100);
}

void MyGameManager::RSNFFunct() {
    showVerdict(RoadSignnotFollowed, 11.1f);
    loseCash(20);
    mistake();
}

void MyGameManager::OverSpeedFunction() {
    buzzer();
    showVerdict(OverSpeeding, 23);
    loseCash(40);
    mistake();
}

void MyGameManager::Accident() {
    buzzer();
    setShown(AccidentVar, true);
    countDamage();
    startSequence(OFFRules(5));
    loseCash(250);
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

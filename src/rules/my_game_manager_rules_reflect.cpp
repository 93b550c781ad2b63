// The road rules' operations of the driving scene's controller, by their scene names:
// the zones, buttons and timers reach them by these names.

#include "engine/core/reflect/type_registry.h"
#include "level/my_game_manager.h"

namespace kerbside {

// Each string is the name by which scenes and timers find the operation. A method can be renamed
// in C++ without touching a scene as long as its string stays; changing the string breaks whatever
// still uses the old one.
void MyGameManager::reflectRuleOperations(TypeBuilder<MyGameManager>& t) {
    using M = MyGameManager;
    // Instruction panels.
    t.op("UTIFunction", &M::UTIFunction);
    t.op("NRTIFunction", &M::NRTIFunction);
    t.op("NPIFuntion", &M::NPIFuntion);
    t.op("ROInstruction", &M::ROInstruction);
    t.op("SRIFucntion", &M::SRIFucntion);
    t.op("LOInstruction", &M::LOInstruction);
    t.op("SORInstruction", &M::SORInstruction);
    t.op("BTRInstruction", &M::BTRInstruction);
    t.op("BLTRIFunct", &M::BLTRIFunct);
    t.op("RoundIFunction", &M::RoundIFunction);
    t.op("RoadClosedFunction", &M::RoadClosedFunction);
    t.op("RoadUCFunction", &M::RoadUCFunction);
    t.op("OneWayFunction", &M::OneWayFunction);
    t.op("PedIFunc", &M::PedIFunc);
    t.op("SLIFunc", &M::SLIFunc);
    t.op("SSIFunc", &M::SSIFunc);
    t.op("DPIFUNC", &M::DPIFUNC);
    t.op("SBIFUNC", &M::SBIFUNC);
    t.op("PWCIFUNC", &M::PWCIFUNC);
    t.op("ParkinReverse", &M::ParkinReverse);
    t.op("SZIFUNC", &M::SZIFUNC);
    t.op("KRIFUNC", &M::KRIFUNC);
    t.op("DHIFUBNC", &M::DHIFUBNC);
    t.op("KLIFUNC", &M::KLIFUNC);
    t.op("QLIFUNC", &M::QLIFUNC);
    t.op("IndicatorIFunc", &M::IndicatorIFunc);
    t.op("InstructionParkingFunctionDonotEnter", &M::InstructionParkingFunctionDonotEnter);
    // Traffic and pedestrian groups, and the lane-blocker release.
    t.op("P1B", &M::P1B);
    t.op("P2B", &M::P2B);
    t.op("P3B", &M::P3B);
    t.op("P4B", &M::P4B);
    t.op("P5B", &M::P5B);
    t.op("P6B", &M::P6B);
    t.op("P7B", &M::P7B);
    t.op("P8B", &M::P8B);
    t.op("P9B", &M::P9B);
    // P1 to P3 toggle pedestrian groups, while P1B to P9B toggle traffic groups.
    t.op("P1", &M::P1);
    t.op("P2", &M::P2);
    t.op("P3", &M::P3);
    // The PAS operations only switch a spot on, so a repeated call changes nothing more.
    t.op("PAS1", &M::PAS1);
    t.op("PAS2", &M::PAS2);
    t.op("PAS3", &M::PAS3);
    t.op("PAS4", &M::PAS4);
    t.op("PAS5", &M::PAS5);
    t.op("PAS6", &M::PAS6);
    t.op("PAS7", &M::PAS7);
    t.op("OFFALLTRAFFIC", &M::OFFALLTRAFFIC);
    // Leaves AllTraffic as it is and only shows Passwithcaretraffic; the operations before and
    // after this one are those that hide AllTraffic.
    t.op("OFFALLTRAFFIC2", &M::OFFALLTRAFFIC2);
    t.op("OFFALLTRAFFIC3", &M::OFFALLTRAFFIC3);
    t.op("OnTestTraffic", &M::OnTestTraffic);
    t.op("OnAllTraffic", &M::OnAllTraffic);
    t.op("TAS4", &M::TAS4);
    // Starts the whole blocker chain from LS1.
    t.op("Caller", &M::Caller);
    // Each sequence but the last starts the next, so one entered at LS3 waits 4 s, opens blocker 1
    // and carries on to LS4.
    t.op("LS1", &M::LS1);
    t.op("LS2", &M::LS2);
    t.op("LS3", &M::LS3);
    t.op("LS4", &M::LS4);
    t.op("LS5", &M::LS5);
    t.op("LS6", &M::LS6);
    // Failure and revive.
    t.op("ReviveCallerDamage", &M::ReviveCallerDamage);
    t.op("ReviveCallerMistakes", &M::ReviveCallerMistakes);
    t.op("LevelFailedFunc", &M::LevelFailedFunc);
    t.op("DamageRevive", &M::DamageRevive);
    t.op("MistakesRevive", &M::MistakesRevive);
    // The two Give operations refill the counter directly; the rewarded video is asked for in
    // DamageRevive and MistakesRevive.
    t.op("GiveDamageReviveReward", &M::GiveDamageReviveReward);
    t.op("GiveMistakesReviveReward", &M::GiveMistakesReviveReward);
    // Completion and the completion window's rewards.
    t.op("CompleteWindow", &M::CompleteWindow);
    // Pays the lesson without asking for the "win" advert, which CompleteWindow does first.
    t.op("CompleteWindowExecute", &M::CompleteWindowExecute);
    t.op("GamePlayDoubleCash", &M::GamePlayDoubleCash);
    t.op("GamePlayFreeCash", &M::GamePlayFreeCash);
    t.op("GiveDoubleCashReward", &M::GiveDoubleCashReward);
    t.op("GiveFreeCashReward", &M::GiveFreeCashReward);
    t.op("CashAdjustment", &M::CashAdjustment);
    // Named in the timer call of CompleteWindowExecute(), as hideInfo is in showRewardNotice();
    // keep both strings in step with those calls.
    t.op("Time0", &M::Time0);
    t.op("hideInfo", &M::hideInfo);
}

}  // namespace kerbside

// OFFRules, the hide sequence of every verdict, instruction and dashboard panel. A rule
// number names the panel; the numbers are the scene's (buttons and scripts pass them),
// so they are kept as the 32-bit floats they are and matched exactly: 2.1 is the float
// nearest to 2.1. A number outside the table waits and hides nothing.

#include <array>
#include <optional>

#include "engine/core/scene_object.h"
#include "level/my_game_manager.h"

namespace kerbside {

namespace {

// What one rule number hides: a panel field, or an instruction panel by index.
struct HideRule {
    float number;
    MyGameManager::ObjectRef MyGameManager::*panel;
    int instruction;      // index into ParkInstruction when `panel` is null
    bool resetsWaitTime;  // the display time goes back to 2 s when this one hides
};

using M = MyGameManager;
constexpr int kNone = -1;

constexpr std::array<HideRule, 23> kNamedRules{{
    {1, &M::DoubleLineVar, kNone, false},
    {2, &M::StopVarFine, kNone, false},
    {2.1f, &M::StopVarCorrect, kNone, false},
    {3, &M::SeatBeltOn, kNone, false},
    {3.1f, &M::SeatBeltOFF, kNone, false},
    {4, &M::GreenLight, kNone, false},
    {4.1f, &M::RedLight, kNone, false},
    {5, &M::AccidentVar, kNone, false},
    {6, &M::YieldCorrect, kNone, false},
    {6.1f, &M::YieldFine, kNone, false},
    {7, &M::DNECorrect, kNone, false},
    {7.1f, &M::DNEFine, kNone, false},
    {8, &M::UTF, kNone, false},
    {8.1f, &M::UTNF, kNone, false},
    {8.2f, nullptr, 1, true},
    {9, &M::RT, kNone, false},
    {9.1f, &M::NRT, kNone, false},
    {9.2f, nullptr, 2, true},
    {10.1f, nullptr, 3, true},
    {11, &M::RoadSignFollowed, kNone, true},
    {11.1f, &M::RoadSignnotFollowed, kNone, true},
    {23, &M::OverSpeeding, kNone, false},
    {36, &M::IndicatorUsed, kNone, true},
}};

// The whole numbers 12 to 22 hide instruction panels 4 to 14, 24 to 35 panels 15 to 26.
std::optional<HideRule> findHideRule(float number) {
    for (const HideRule& rule : kNamedRules)
        if (rule.number == number) return rule;
    for (int r = 12; r <= 35; ++r) {
        if (r == 23 || static_cast<float>(r) != number) continue;
        return HideRule{number, nullptr, r <= 22 ? r - 8 : r - 9, true};
    }
    return std::nullopt;
}

}  // namespace

TimedSequence MyGameManager::OFFRules(float WhichRule) {
    const std::optional<HideRule> rule = findHideRule(WhichRule);
    co_await wait(waitTime);
    if (!rule) co_return;
    if (rule->panel)
        setShown(this->*(rule->panel), false);
    else
        setEntryShown(ParkInstruction, rule->instruction, false);
    if (rule->number == 1) DoubleLineVarBool = true;
    if (rule->resetsWaitTime) waitTime = 2;
}

}  // namespace kerbside

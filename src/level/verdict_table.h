#pragma once
// The verdict table: every panel the hide sequence OFFRules can hide, with its rule
// number and, for the panels a verdict shows, what that verdict does besides showing
// it: the cash it gives or takes, the buzzer, the mistake or damage it counts. The
// verdict operations and the hide sequence both read this one table, so a panel and
// its rule number cannot drift apart.
//
// Rule numbers are whole numbers of tenths: 21 is the rule the scene calls 2.1. The
// scene and the scenario scripts hand OFFRules the number as a 32-bit float, which
// matches a row exactly when it is the float nearest to that row's number (2.1f for
// 21); any other number matches nothing, and its sequence waits and hides nothing.

#include <cstdint>

#include "engine/core/handle.h"

namespace kerbside {

class MyGameManager;
class SceneObject;

// The verdicts the controller gives, by their rule numbers.
enum class Verdict : std::int32_t {
    DoubleLine = 10,
    StopFine = 20,
    StopCorrect = 21,
    SeatBeltOn = 30,
    SeatBeltOff = 31,
    GreenLight = 40,
    RedLight = 41,
    Accident = 50,
    YieldCorrect = 60,
    YieldFine = 61,
    Enter = 70,
    DoNotEnter = 71,
    UTurn = 80,
    UTurnFine = 81,
    RightTurn = 90,
    RightTurnFine = 91,
    RoadSignFollowed = 110,
    RoadSignNotFollowed = 111,
    OverSpeeding = 230,
    IndicatorUsed = 360,
};

enum class Counts { Nothing, Mistake, Damage };

// What the hide sequence does once it has hidden the panel.
enum class AfterHiding {
    Nothing,
    ResetWaitTime,    // the display time goes back to 2 s
    RearmDoubleLine,  // the double-line verdict may be given again
};

struct VerdictRow {
    std::int32_t number;  // tenths: 21 is rule 2.1
    // The panel: a field of the controller, or (panel null) entry `instruction` of
    // ParkInstruction.
    Handle<SceneObject> MyGameManager::*panel;
    std::int32_t instruction;
    // The verdict that shows the panel: the change of the cash score (a loss stops at
    // 0), the buzzer, and what it counts. Instruction panels give nothing.
    std::int32_t cash;
    bool buzzer;
    Counts counts;
    AfterHiding after;

    // The number as the scene writes it.
    float sceneNumber() const { return static_cast<float>(number) / 10; }
};

const VerdictRow& verdictRow(Verdict verdict);
// The row of the scene's rule number; null when there is none.
const VerdictRow* ruleRow(float sceneNumber);
// The row that hides instruction panel `entry` (1 to 26; entry 0 is never hidden).
const VerdictRow* instructionRow(std::int32_t entry);

}  // namespace kerbside

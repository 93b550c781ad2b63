/*
 * Keeps the rows in a compile-time array and finds them by verdict, by scene rule number or by
 * instruction panel. Two helpers build the rows: one for a panel that is a field of the
 * controller, one for an entry of ParkInstruction. The numbering is checked during the build, so a
 * lookup can return the first match of a plain scan. The results point into the array, which lasts
 * as long as the program, so a hide sequence can keep its row.
 */
#include "level/verdict_table.h"

#include <array>
#include <stdexcept>
#include <string>

#include "level/my_game_manager.h"

namespace kerbside {

namespace {

using M = MyGameManager;
constexpr std::int32_t kPanelField = -1;  // `instruction` of a row whose panel is a field
constexpr auto kNoCount = Counts::Nothing;
constexpr auto kMistake = Counts::Mistake;
constexpr auto kKeep = AfterHiding::Nothing;
constexpr auto kReset = AfterHiding::ResetWaitTime;

// The panel is a member pointer, so a constant row can name a field; the controller applies it to
// itself with this->*row.panel.
constexpr VerdictRow verdict(Verdict v, M::ObjectRef M::*panel, std::int32_t cash, bool buzzer, Counts counts,
                             AfterHiding after = kKeep) {
    return {static_cast<std::int32_t>(v), panel, kPanelField, cash, buzzer, counts, after};
}
// The null panel marks the row as an instruction, and cash, buzzer and count stay neutral.
// instruction(82, 1) makes rule 8.2 hide entry 1.
constexpr VerdictRow instruction(std::int32_t number, std::int32_t entry) {
    return {number, nullptr, entry, 0, false, kNoCount, kReset};
}

// In rule-number order. There is no rule 10: the third instruction panel is 10.1.
constexpr std::array kRows{
    verdict(Verdict::DoubleLine, &M::DoubleLineVar, -20, true, kMistake, AfterHiding::RearmDoubleLine),
    verdict(Verdict::StopFine, &M::StopVarFine, -20, true, kMistake),
    verdict(Verdict::StopCorrect, &M::StopVarCorrect, 100, false, kNoCount),
    verdict(Verdict::SeatBeltOn, &M::SeatBeltOn, 250, false, kNoCount),
    verdict(Verdict::SeatBeltOff, &M::SeatBeltOFF, -50, false, kMistake),
    verdict(Verdict::GreenLight, &M::GreenLight, 100, false, kNoCount),
    verdict(Verdict::RedLight, &M::RedLight, -20, true, kMistake),
    verdict(Verdict::Accident, &M::AccidentVar, -250, true, Counts::Damage),
    verdict(Verdict::YieldCorrect, &M::YieldCorrect, 100, false, kNoCount),
    verdict(Verdict::YieldFine, &M::YieldFine, -20, true, kMistake),
    verdict(Verdict::Enter, &M::DNECorrect, 100, false, kNoCount),
    verdict(Verdict::DoNotEnter, &M::DNEFine, -20, false, kMistake),
    verdict(Verdict::UTurn, &M::UTF, 100, false, kNoCount),
    verdict(Verdict::UTurnFine, &M::UTNF, -20, false, kMistake),
    instruction(82, 1),
    verdict(Verdict::RightTurn, &M::RT, 100, false, kNoCount),
    verdict(Verdict::RightTurnFine, &M::NRT, -20, false, kMistake),
    instruction(92, 2),
    instruction(101, 3),
    verdict(Verdict::RoadSignFollowed, &M::RoadSignFollowed, 100, false, kNoCount, kReset),
    verdict(Verdict::RoadSignNotFollowed, &M::RoadSignnotFollowed, -20, false, kMistake, kReset),
    instruction(120, 4),
    instruction(130, 5),
    instruction(140, 6),
    instruction(150, 7),
    instruction(160, 8),
    instruction(170, 9),
    instruction(180, 10),
    instruction(190, 11),
    instruction(200, 12),
    instruction(210, 13),
    instruction(220, 14),
    verdict(Verdict::OverSpeeding, &M::OverSpeeding, -40, true, kMistake),
    instruction(240, 15),
    instruction(250, 16),
    instruction(260, 17),
    instruction(270, 18),
    instruction(280, 19),
    instruction(290, 20),
    instruction(300, 21),
    instruction(310, 22),
    instruction(320, 23),
    instruction(330, 24),
    instruction(340, 25),
    instruction(350, 26),
    verdict(Verdict::IndicatorUsed, &M::IndicatorUsed, 100, false, kNoCount, kReset),
};

// Each rule number once, in rising order, and each instruction panel 1 to 26 once.
constexpr bool wellFormed() {
    // Starts at 1 because each row is compared with the one before it. Equal numbers fail too,
    // which rules out duplicates.
    for (std::size_t i = 1; i < kRows.size(); ++i)
        if (kRows[i].number <= kRows[i - 1].number) return false;
    // An entry left out counts 0 rows and a repeated one counts 2; both fail the build.
    for (std::int32_t entry = 1; entry <= 26; ++entry) {
        int rows = 0;
        for (const VerdictRow& row : kRows) rows += row.instruction == entry ? 1 : 0;
        if (rows != 1) return false;
    }
    return true;
}
static_assert(wellFormed());

}  // namespace

// giveVerdict dereferences the row's panel, so a Verdict must lead to a field row, never to an
// instruction row, whose panel is null.
const VerdictRow& verdictRow(Verdict verdict) {
    for (const VerdictRow& row : kRows)
        if (row.number == static_cast<std::int32_t>(verdict)) return row;
    // Every Verdict is a row of the table: a new one without a row is a programming error.
    throw std::logic_error("verdict " + std::to_string(static_cast<std::int32_t>(verdict)) + " has no row");
}

const VerdictRow* ruleRow(float sceneNumber) {
    for (const VerdictRow& row : kRows)
        if (row.sceneNumber() == sceneNumber) return &row;
    return nullptr;
}

// The null test on the panel keeps an entry of -1 from matching a field row. Entry 0 or 27 gives
// null.
const VerdictRow* instructionRow(std::int32_t entry) {
    for (const VerdictRow& row : kRows)
        if (row.panel == nullptr && row.instruction == entry) return &row;
    return nullptr;
}

}  // namespace kerbside

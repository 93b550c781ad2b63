// Instruction signs: passing an instruction zone shows one of the 27 ParkInstruction
// panels for a few seconds. The display time is the controller's one waitTime, so a
// verdict shown while an instruction is up stays up as long; the panel's hide sequence
// (its row of the verdict table) puts it back to 2 s.

#include "engine/core/runtime.h"
#include "level/my_game_manager.h"
#include "level/verdict_table.h"
#include "rules/drive_journal.h"

namespace kerbside {

namespace {

struct Instruction {
    std::int32_t panel;  // ParkInstruction entry
    float seconds;       // display time
};

// By operation, in the order the zones list them.
constexpr Instruction kUTI{1, 4};
constexpr Instruction kNRTI{2, 4};
constexpr Instruction kNP{3, 4};
constexpr Instruction kROI{4, 4};
constexpr Instruction kSRI{5, 4};
constexpr Instruction kLOI{6, 4};
constexpr Instruction kSORI{7, 4};
constexpr Instruction kBTR{8, 4};
constexpr Instruction kBLTRI{9, 4};
constexpr Instruction kRoundI{10, 6};
constexpr Instruction kRCI{11, 6};
constexpr Instruction kRUCI{12, 6};
constexpr Instruction kOWI{13, 4};
constexpr Instruction kPI{14, 4};
constexpr Instruction kSLI{15, 4};
constexpr Instruction kSSI{16, 4};
constexpr Instruction kDPI{17, 4};
constexpr Instruction kSBI{18, 4};
constexpr Instruction kPWCI{19, 4};
constexpr Instruction kParkInReverse{20, 2};
constexpr Instruction kSZI{21, 4};
constexpr Instruction kKRI{22, 4};
constexpr Instruction kDHI{23, 6};
constexpr Instruction kKLI{24, 4};
constexpr Instruction kQLI{25, 6};
constexpr Instruction kIndicatorI{26, 4};

}  // namespace

void MyGameManager::showInstruction(std::int32_t panel, float seconds) {
    setEntryShown(ParkInstruction, panel, true);
    waitTime = seconds;
    startSequence(hideLater(instructionRow(panel)));
}

#define KERBSIDE_INSTRUCTION(operation, shown)                                                        \
    void MyGameManager::operation() {                                                                 \
        showInstruction(shown.panel, shown.seconds);                                                  \
        runtime().service<DriveJournal>().instruction(*this, #operation, shown.panel, shown.seconds); \
    }

KERBSIDE_INSTRUCTION(UTIFunction, kUTI)
KERBSIDE_INSTRUCTION(NRTIFunction, kNRTI)
KERBSIDE_INSTRUCTION(NPIFuntion, kNP)
KERBSIDE_INSTRUCTION(ROInstruction, kROI)
KERBSIDE_INSTRUCTION(SRIFucntion, kSRI)
KERBSIDE_INSTRUCTION(LOInstruction, kLOI)
KERBSIDE_INSTRUCTION(SORInstruction, kSORI)
KERBSIDE_INSTRUCTION(BTRInstruction, kBTR)
KERBSIDE_INSTRUCTION(BLTRIFunct, kBLTRI)
KERBSIDE_INSTRUCTION(RoundIFunction, kRoundI)
KERBSIDE_INSTRUCTION(RoadClosedFunction, kRCI)
KERBSIDE_INSTRUCTION(RoadUCFunction, kRUCI)
KERBSIDE_INSTRUCTION(OneWayFunction, kOWI)
KERBSIDE_INSTRUCTION(PedIFunc, kPI)
KERBSIDE_INSTRUCTION(SLIFunc, kSLI)
KERBSIDE_INSTRUCTION(SSIFunc, kSSI)
KERBSIDE_INSTRUCTION(DPIFUNC, kDPI)
KERBSIDE_INSTRUCTION(SBIFUNC, kSBI)
KERBSIDE_INSTRUCTION(PWCIFUNC, kPWCI)
KERBSIDE_INSTRUCTION(ParkinReverse, kParkInReverse)
KERBSIDE_INSTRUCTION(SZIFUNC, kSZI)
KERBSIDE_INSTRUCTION(KRIFUNC, kKRI)
KERBSIDE_INSTRUCTION(DHIFUBNC, kDHI)
KERBSIDE_INSTRUCTION(KLIFUNC, kKLI)
KERBSIDE_INSTRUCTION(QLIFUNC, kQLI)
KERBSIDE_INSTRUCTION(IndicatorIFunc, kIndicatorI)

#undef KERBSIDE_INSTRUCTION

// The panel stays up for as long as the scene runs: the car stood where it must not
// enter, and the panel says so until the lesson ends.
void MyGameManager::InstructionParkingFunctionDonotEnter(std::string name) {
    if (name == "DNEI0")
        setEntryShown(ParkInstruction, 0, true);
    else if (name == "DNEI1")
        setEntryShown(ParkInstruction, 1, true);
}

}  // namespace kerbside

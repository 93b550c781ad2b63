// OFFRules, the hide sequence of every verdict, instruction and dashboard panel. The
// scene names the panel by its rule number (buttons and scripts pass it as a float);
// the verdict table (verdict_table.h) says which panel that is and what follows the
// hiding. A number outside the table waits and hides nothing.

#include "engine/core/scene_object.h"
#include "level/my_game_manager.h"
#include "level/verdict_table.h"

namespace kerbside {

TimedSequence MyGameManager::OFFRules(float WhichRule) {
    return hideLater(ruleRow(WhichRule));
}

TimedSequence MyGameManager::hideLater(const VerdictRow* row) {
    co_await wait(waitTime);
    if (!row) co_return;
    if (row->panel)
        setShown(this->*(row->panel), false);
    else
        setEntryShown(ParkInstruction, row->instruction, false);
    switch (row->after) {
        case AfterHiding::ResetWaitTime:
            waitTime = 2;
            break;
        case AfterHiding::RearmDoubleLine:
            DoubleLineVarBool = true;
            break;
        case AfterHiding::Nothing:
            break;
    }
}

}  // namespace kerbside

// The road rules' end-of-lesson operations of the driving scene's controller. Until the
// road rules land they only log that they were called.

#include "engine/core/runtime.h"
#include "level/my_game_manager.h"

namespace kerbside {

void MyGameManager::ReviveCallerDamage() { runtime().log().log("ReviveCallerDamage"); }
void MyGameManager::ReviveCallerMistakes() { runtime().log().log("ReviveCallerMistakes"); }
void MyGameManager::LevelFailedFunc() { runtime().log().log("LevelFailedFunc"); }

}  // namespace kerbside

// The road rules' operations of the driving scene's controller, by their scene names.

#include "engine/core/reflect/type_registry.h"
#include "level/my_game_manager.h"

namespace kerbside {

void MyGameManager::reflectRuleOperations(TypeBuilder<MyGameManager>& t) {
    using M = MyGameManager;
    t.op("ReviveCallerDamage", &M::ReviveCallerDamage);
    t.op("ReviveCallerMistakes", &M::ReviveCallerMistakes);
    t.op("LevelFailedFunc", &M::LevelFailedFunc);
}

}  // namespace kerbside

#include "level/register_level.h"

#include "engine/core/reflect/type_registry.h"
#include "level/my_game_manager.h"

namespace kerbside {

void registerLevelTypes(TypeRegistry& types) {
    types.ensure<MyGameManager>();
}

}  // namespace kerbside

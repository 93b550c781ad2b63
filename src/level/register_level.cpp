/*
 * Adds the driving controller and the drive readout to the type registry it is given.
 */
#include "level/register_level.h"

#include "engine/core/reflect/type_registry.h"
#include "level/drive_readout.h"
#include "level/my_game_manager.h"

namespace kerbside {

void registerLevelTypes(TypeRegistry& types) {
    types.ensure<MyGameManager>();
    types.ensure<DriveReadout>();
}

}  // namespace kerbside

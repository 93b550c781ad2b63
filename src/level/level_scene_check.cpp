/*
 * Checks the controller against the limits declared with its fields, through checkFieldLimits.
 */
#include "level/level_scene_check.h"

#include "engine/core/reflect/field_check.h"
#include "level/my_game_manager.h"

namespace kerbside {

std::vector<std::string> checkLevelScene(const MyGameManager& manager) {
    return checkFieldLimits(manager);
}

}  // namespace kerbside

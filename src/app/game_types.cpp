/*
 * Passes the caller's one registry through the modules in turn, so a single call registers the
 * types of them all; another module needs its include and call here.
 */
#include "app/game_types.h"

#include "ads/register_ads.h"
#include "frontend/register_frontend.h"
#include "instructor/register_instructor.h"
#include "level/register_level.h"
#include "rules/register_rules.h"
#include "sheet/register_sheet.h"
#include "world/register_world.h"

namespace kerbside {

void registerGameTypes(TypeRegistry& types) {
    registerAdsTypes(types);
    registerWorldTypes(types);
    registerLevelTypes(types);
    registerRulesTypes(types);
    registerSheetTypes(types);
    registerFrontendTypes(types);
    registerInstructorTypes(types);
}

}  // namespace kerbside

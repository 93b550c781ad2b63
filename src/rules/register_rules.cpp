/*
 * Adds DrivingRules to the type registry, the one type registered here.
 */
#include "rules/register_rules.h"

#include "engine/core/reflect/type_registry.h"
#include "rules/driving_rules.h"

namespace kerbside {

void registerRulesTypes(TypeRegistry& types) {
    types.ensure<DrivingRules>();
}

}  // namespace kerbside

#include "rules/register_rules.h"

#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerRulesTypes(TypeRegistry& types) { (void)types; }

}  // namespace kerbside

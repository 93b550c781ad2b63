#include "level/register_level.h"

#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerLevelTypes(TypeRegistry& types) { (void)types; }

}  // namespace kerbside

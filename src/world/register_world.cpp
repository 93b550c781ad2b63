#include "world/register_world.h"

#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerWorldTypes(TypeRegistry& types) { (void)types; }

}  // namespace kerbside

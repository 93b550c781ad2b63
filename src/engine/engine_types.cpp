#include "engine/engine_types.h"

#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerEngineTypes(TypeRegistry&) {}

}  // namespace kerbside

#include "frontend/register_frontend.h"

#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerFrontendTypes(TypeRegistry& types) { (void)types; }

}  // namespace kerbside

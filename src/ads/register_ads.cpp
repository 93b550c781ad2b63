#include "ads/register_ads.h"

#include "engine/core/reflect/type_registry.h"

namespace kerbside {

void registerAdsTypes(TypeRegistry& types) { (void)types; }

}  // namespace kerbside

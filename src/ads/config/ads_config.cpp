/*
 * Looks up a placement's rule by exact name, else gives the fallback.
 */
#include "ads/config/ads_config.h"

namespace kerbside {

const PlacementRule& PlacementRules::forPlacement(std::string_view placement) const {
    const auto it = named.find(placement);
    return it == named.end() ? fallback : it->second;
}

}  // namespace kerbside

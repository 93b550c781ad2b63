#pragma once
// AdsConfig: one advertising configuration as the facade uses it, read from the JSON
// that the configuration server sends (the format is in docs/ads.md). Validated values
// only: whatever reaches the facade is within the ranges the parser checks.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_types.h"

namespace kerbside {

// Whether a placement shows interstitials, and the least time since the last
// interstitial (at any placement) before this one may show another.
struct PlacementRule {
    bool show = true;
    double minSeconds = 0;
};

struct PlacementRules {
    PlacementRule fallback;  // for a placement the configuration does not name
    std::map<std::string, PlacementRule, std::less<>> named;

    const PlacementRule& forPlacement(std::string_view placement) const;
};

struct AdsConfig {
    AdSettings ads;
    std::int32_t timeReloadAds = 30;
    bool disableBannerAds = false;
    std::int32_t banerPosition = 1;   // a BannerPosition value
    std::optional<bool> smartBanner;  // absent: the saved flag stays as it is
    PlacementRules placements;
    // Saved strings for the network adapters, by their saved key names.
    std::vector<std::pair<std::string, std::string>> networkKeys;
};

}  // namespace kerbside

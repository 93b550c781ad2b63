/*
 * Supplies the built-in configuration as JSON text; the view points at a string literal, so it
 * stays valid for the whole run.
 */
#include "ads/config/embedded_config.h"

namespace kerbside {

std::string_view embeddedConfigText() {
    // The "format" value equals kAdsConfigFormat, the tag the parser checks.
    return R"({
  "format": "kerbside-ads-config/1",
  "mediationMode": "OrderMediation",
  "isTestAdsMode": false,
  "TimeReloadAds": 30,
  "DisableBannerAds": false,
  "BanerPosition": "BOTTOM",
  "advertiserSettings": [],
  "placements": {
    "default": {"show": true, "minSeconds": 0},
    "pause": {"show": true, "minSeconds": 60},
    "fail1": {"show": true, "minSeconds": 30},
    "fail2": {"show": true, "minSeconds": 30},
    "fail3": {"show": true, "minSeconds": 30},
    "win": {"show": true, "minSeconds": 0}
  }
})";
}

}  // namespace kerbside

#pragma once
// PlacementGate: whether an interstitial may show at a placement now. A placement the
// configuration switches off never shows one; otherwise it shows one only when at least
// its minSeconds have passed since the last interstitial shown at any placement, so that
// a player who pauses twice in a row, or fails right after a completion advert, is not
// shown two adverts back to back. Times are on the advertising clock (real seconds).

#include <optional>
#include <string_view>

#include "ads/config/ads_config.h"

namespace kerbside {

class PlacementGate {
  public:
    enum class Verdict { Show, Off, TooSoon };

    Verdict check(const PlacementRules& rules, std::string_view placement, float now) const;
    // An interstitial went on screen at `now`.
    void shown(float now) { lastShown_ = now; }

  private:
    std::optional<float> lastShown_;
};

}  // namespace kerbside

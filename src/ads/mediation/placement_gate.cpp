/*
 * Judges a placement in order: switched off first, then too soon after the last advert, a test
 * skipped until shown has been called.
 */
#include "ads/mediation/placement_gate.h"

namespace kerbside {

PlacementGate::Verdict PlacementGate::check(const PlacementRules& rules, std::string_view placement,
                                            float now) const {
    const PlacementRule& rule = rules.forPlacement(placement);
    if (!rule.show) return Verdict::Off;
    // With minSeconds 30, a gap of 29.5 is TooSoon and a gap of exactly 30 passes.
    if (lastShown_ && static_cast<double>(now - *lastShown_) < rule.minSeconds) return Verdict::TooSoon;
    return Verdict::Show;
}

}  // namespace kerbside

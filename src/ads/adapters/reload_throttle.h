#pragma once
// The reload throttle of the AdMob, AppLovin and Audience Network adapters. A unit that
// failed to load is asked for again only when somebody asks whether it is ready and the
// current wait has passed since the last request; each such retry triples the wait
// (30 s, 90 s, 270 s, 810 s with a base of 30), and the first ready answer puts it back
// to the base, so a network that has no fill is not hammered.

#include <string>
#include <string_view>

namespace kerbside {

class Runtime;

// The longest wait, seconds; the tripling stops there instead of running to infinity.
inline constexpr float kLongestReloadWait = 1.0e9f;

// Readiness said no: true when the wait since `lastReload` is over, after logging
// "<part> not loaded. You have done <wait>s from: <base>s to reload." and growing
// `totalTimeReload`. The caller then requests a new advert.
bool reloadWaitOver(Runtime& runtime, std::string_view part, float lastReload, float& totalTimeReload);

// Seconds as a whole number, for log lines.
std::string wholeSeconds(float seconds);

}  // namespace kerbside

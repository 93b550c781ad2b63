#pragma once
// OrvexUtils: the small helpers the network adapters share, the smart-banner flag and
// the advertising clock.
//
// The advertising clock is real time: the runtime's unscaled seconds since it started.
// The game clock slows a hundredfold behind the pause and failure windows, and a reload
// wait of 30 s must not become 50 minutes while the player looks at the revive offer.
// Tests replace the clock to step through long waits without running frames.

#include <functional>

namespace kerbside {

class Runtime;

struct OrvexUtils {
    // Banners use the adaptive (smart) size: the saved string "IS_SMART_BANNER" is
    // exactly "true" (which it is when nothing wrote it).
    static bool IsSmartBanner(Runtime& runtime);

    // Seconds of the advertising clock since the time stamp `since` (a Now() reading).
    static float SpentSeconds(Runtime& runtime, float since);
    // The advertising clock, seconds.
    static float Now(Runtime& runtime);
    // Replace the clock (tests); an empty function restores the real one.
    static void setClock(Runtime& runtime, std::function<float()> clock);
};

}  // namespace kerbside

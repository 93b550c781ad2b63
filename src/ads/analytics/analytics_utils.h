#pragma once
// analytics/: the relay of the advertising facade's events to the analytics service.
// AnalyticsUtils starts the service once per run and connects the facade to it through
// AnalyticListenner; LeaderboardManager is the game-services shell beside it.

#include <string>

namespace kerbside {

class Runtime;

struct AnalyticsUtils {
    // The name of the object that carries the analytics service across scene loads.
    static constexpr const char* kServiceObjectName = "AnalyticsService";

    // The menu calls this each time it starts. The first call makes the service's object
    // (kept across scene loads) and sets the client up with `ApiKey`; every call registers
    // the relay listener with the facade, always the same one, so repeated starts never
    // make an event reported twice.
    static void Init(Runtime& runtime, const std::string& ApiKey);
};

}  // namespace kerbside

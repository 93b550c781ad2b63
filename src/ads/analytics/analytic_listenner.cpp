/*
 * Forwards facade events to the analytics client.
 */
#include "ads/analytics/analytic_listenner.h"

#include "engine/core/runtime.h"
#include "engine/platform/analytics_client.h"

namespace kerbside {

AnalyticListenner::AnalyticListenner(Runtime& runtime) : client_(runtime.service<AnalyticsClient>()) {}

void AnalyticListenner::LogEvent(const std::string& action, const std::string& message) {
    // Logged before sendNow, so that this event is part of what gets sent.
    client_.logEvent(kEventName, {{"action", action}, {"message", message}});
    client_.sendNow();
}

}  // namespace kerbside

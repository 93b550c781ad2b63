/*
 * Ties the analytics client to the component's life: the key goes in at set-up, a last send
 * happens at quit.
 */
#include "ads/analytics/analytics_service.h"

#include "engine/core/runtime.h"
#include "engine/platform/analytics_client.h"

namespace kerbside {

void AnalyticsService::setUp(const std::string& applicationKey) {
    runtime().service<AnalyticsClient>().setApplicationKey(applicationKey);
}

void AnalyticsService::onApplicationQuit() {
    runtime().service<AnalyticsClient>().sendNow();
}

}  // namespace kerbside

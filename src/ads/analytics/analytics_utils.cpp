#include "ads/analytics/analytics_utils.h"

#include <memory>

#include "ads/analytics/analytic_listenner.h"
#include "ads/analytics/analytics_service.h"
#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_manager.h"

namespace kerbside {

namespace {

// The one relay listener of the run: every start of the menu registers this same one.
struct AnalyticsRelay {
    std::shared_ptr<AnalyticListenner> listener;
};

}  // namespace

void AnalyticsUtils::Init(Runtime& runtime, const std::string& ApiKey) {
    if (!runtime.scenes().findObjectOfType<AnalyticsService>(true)) {
        SceneObject& object = runtime.scenes().persistent().createObject(kServiceObjectName);
        object.addComponent<AnalyticsService>().setUp(ApiKey);
    }
    auto& relay = runtime.service<AnalyticsRelay>();
    if (!relay.listener) relay.listener = std::make_shared<AnalyticListenner>(runtime);
    BaseMobileAdsSDKManager::Instance(runtime).addAnalyticListener(relay.listener);
}

}  // namespace kerbside

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/analytics/analytic_listenner.h"
#include "ads/analytics/analytics_service.h"
#include "ads/analytics/analytics_utils.h"
#include "ads/base_mobile_ads_sdk_manager.h"
#include "engine/platform/analytics_client.h"
#include "engine/platform/collector_server.h"
#include "support/headless.h"

namespace kerbside {
namespace {

using Reported = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kKey = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// Hears the facade's events beside the relay, to compare with what the collector got.
class RecordingListener : public IAnalyticListener {
  public:
    void LogEvent(const std::string& action, const std::string& message) override {
        heard.emplace_back(action, message);
    }
    Reported heard;
};

class AnalyticsRelayTest : public testing::HeadlessTest {
  protected:
    AnalyticsRelayTest() {
        AnalyticsClient& client = runtime.service<AnalyticsClient>();
        EXPECT_TRUE(client.setEndpoint(collector.address()));
    }
    // What the collector took, as (action, message) of "Ads" events, in order.
    Reported collected() {
        runtime.service<AnalyticsClient>().waitUntilIdle();
        Reported out;
        for (const auto& event : collector.events()) {
            EXPECT_EQ(event["name"], "Ads");
            EXPECT_EQ(event["parameters"].size(), 2u);
            out.emplace_back(event["parameters"]["action"], event["parameters"]["message"]);
        }
        return out;
    }

    testing::CollectorServer collector;
};

TEST_F(AnalyticsRelayTest, AFacadeEventIsReportedAsAdsWithItsActionAndMessage) {
    AnalyticsUtils::Init(runtime, kKey);
    AnalyticListenner relay(runtime);
    relay.LogEvent("x", "");
    relay.LogEvent("InterShow", "win|Admob");
    EXPECT_EQ(collected(), (Reported{{"x", ""}, {"InterShow", "win|Admob"}}));
    const auto events = collector.events();
    EXPECT_EQ(events[0]["parameters"].dump(), R"({"action":"x","message":""})");
}

TEST_F(AnalyticsRelayTest, ThreeMenuStartsMakeOneServiceObjectAndEveryEventIsReportedOnce) {
    auto recorder = std::make_shared<RecordingListener>();
    BaseMobileAdsSDKManager& facade = BaseMobileAdsSDKManager::Instance(runtime);
    facade.addAnalyticListener(recorder);
    for (int start = 0; start < 3; ++start) {
        AnalyticsUtils::Init(runtime, kKey);
        runtime.scenes().createScene("menu " + std::to_string(start));
    }
    EXPECT_EQ(runtime.scenes().persistent().findObjectsOfType<AnalyticsService>(true).size(), 1u);
    EXPECT_NE(runtime.scenes().find(AnalyticsUtils::kServiceObjectName), nullptr);
    EXPECT_TRUE(runtime.service<AnalyticsClient>().hasApplicationKey());

    facade.ActionInter("win", [](bool) {});
    facade.ActionReward([](bool, bool) {});
    frames(2);
    ASSERT_FALSE(recorder->heard.empty());
    EXPECT_EQ(collected(), recorder->heard);
}

TEST_F(AnalyticsRelayTest, TheKeyIsGivenOnceAndNeverWrittenInClear) {
    AnalyticsUtils::Init(runtime, "not a key");
    AnalyticsUtils::Init(runtime, kKey);
    // The service object was made by the first start; a later key does not replace it.
    EXPECT_FALSE(runtime.service<AnalyticsClient>().hasApplicationKey());
    EXPECT_TRUE(logged("is refused: it is not of the form 8-4-4-4-12"));
    for (const LogEntry& line : runtime.log().captured())
        EXPECT_EQ(line.text.find("not a key"), std::string::npos);
}

TEST_F(AnalyticsRelayTest, QuittingAsksTheClientToSendWhatItHolds) {
    AnalyticsUtils::Init(runtime, kKey);
    runtime.service<AnalyticsClient>().logEvent("Ads", {{"action", "last"}, {"message", ""}});
    runtime.requestQuit();
    EXPECT_EQ(collected(), (Reported{{"last", ""}}));
}

}  // namespace
}  // namespace kerbside

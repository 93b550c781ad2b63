#include "engine/platform/analytics_client.h"
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/collector_server.h"
#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside {
namespace {

using testing::CollectorServer;

constexpr const char* kKey = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::vector<std::string> actions(const std::vector<nlohmann::ordered_json>& events) {
    std::vector<std::string> out;
    for (const auto& event : events) out.push_back(event["parameters"]["action"].get<std::string>());
    return out;
}

class AnalyticsClientTest : public ::testing::Test {
  protected:
    AnalyticsClientTest() {
        folder = std::filesystem::temp_directory_path() /
                 ("kerbside-analytics-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AnalyticsClientTest() override { std::filesystem::remove_all(folder); }

    // A fresh run of the game: its own runtime and client, the outbox in `folder`.
    std::unique_ptr<Runtime> startRun(const std::string& address) {
        auto run = std::make_unique<Runtime>();
        AnalyticsClient& client = run->service<AnalyticsClient>();
        EXPECT_TRUE(client.setOutboxFile(outbox()));
        EXPECT_TRUE(client.setEndpoint(address));
        EXPECT_TRUE(client.setApplicationKey(kKey));
        return run;
    }
    std::filesystem::path outbox() const { return folder / "analytics-outbox.json"; }
    void ad(AnalyticsClient& client, const std::string& action, const std::string& message = "") {
        client.logEvent("Ads", {{"action", action}, {"message", message}});
        client.sendNow();
    }

    std::filesystem::path folder;
    CollectorServer collector;
};

TEST_F(AnalyticsClientTest, EventsReachTheCollectorInOrderWithTheirParameters) {
    auto run = startRun(collector.address());
    AnalyticsClient& client = run->service<AnalyticsClient>();
    ad(client, "init", "ok");
    ad(client, "x", "");
    client.logEvent("Ads", {{"action", "show"}, {"message", "win"}, {"action", "second"}});
    client.sendNow();
    client.waitUntilIdle();

    const auto events = collector.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(actions(events), (std::vector<std::string>{"init", "x", "show"}));
    for (const auto& event : events) EXPECT_EQ(event["name"], "Ads");
    // The parameters keep their order; a repeated name keeps its first value.
    EXPECT_EQ(events[1]["parameters"].dump(), R"({"action":"x","message":""})");
    EXPECT_EQ(events[2]["parameters"].dump(), R"({"action":"show","message":"win"})");
    EXPECT_NE(events[0]["id"], events[1]["id"]);
    for (const auto& upload : collector.uploads()) EXPECT_EQ(upload.key, kKey);
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(AnalyticsClientTest, AnOutboxLongerThanOneBatchGoesOutWholeAndInOrder) {
    auto run = startRun(collector.address());
    AnalyticsClient& client = run->service<AnalyticsClient>();
    std::vector<std::string> expected;
    for (int i = 0; i < 250; ++i) {
        expected.push_back(std::to_string(i));
        client.logEvent("Ads", {{"action", expected.back()}});
    }
    client.sendNow();
    client.waitUntilIdle();
    EXPECT_GT(collector.uploads().size(), 1u);
    EXPECT_EQ(actions(collector.events()), expected);
}

TEST_F(AnalyticsClientTest, OfflineEventsSurviveARestartAndAreSentOnce) {
    {
        auto offline = startRun(testing::deadAddress());
        AnalyticsClient& client = offline->service<AnalyticsClient>();
        ad(client, "a");
        ad(client, "b");
        client.waitUntilIdle();
        EXPECT_EQ(client.pendingCount(), 2u);
        EXPECT_TRUE(offline->log().contains("events wait in the outbox"));
    }
    {
        // The next run finds them and sends them as soon as it knows where to.
        auto online = startRun(collector.address());
        AnalyticsClient& client = online->service<AnalyticsClient>();
        ad(client, "c");
        client.waitUntilIdle();
        client.sendNow();
        client.waitUntilIdle();
        EXPECT_EQ(client.pendingCount(), 0u);
    }
    {
        auto third = startRun(collector.address());
        third->service<AnalyticsClient>().sendNow();
        third->service<AnalyticsClient>().waitUntilIdle();
        EXPECT_EQ(third->service<AnalyticsClient>().pendingCount(), 0u);
    }
    EXPECT_EQ(actions(collector.events()), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(AnalyticsClientTest, AFailedUploadIsRetriedAndAcceptedEventsAreNotSentAgain) {
    auto run = startRun(collector.address());
    AnalyticsClient& client = run->service<AnalyticsClient>();
    collector.answerWith({503});
    ad(client, "first");
    client.waitUntilIdle();
    EXPECT_EQ(client.pendingCount(), 1u);
    ad(client, "second");
    client.waitUntilIdle();
    client.sendNow();
    client.waitUntilIdle();
    EXPECT_EQ(actions(collector.events()), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(run->log().contains("the collector is reachable again"));
}

TEST_F(AnalyticsClientTest, ABatchTheCollectorRefusesForGoodIsDroppedNotRetriedForEver) {
    auto run = startRun(collector.address());
    AnalyticsClient& client = run->service<AnalyticsClient>();
    collector.answerWith({400});
    ad(client, "malformed");
    client.waitUntilIdle();
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_TRUE(run->log().contains("answered 400"));
    ad(client, "next");
    client.waitUntilIdle();
    EXPECT_EQ(actions(collector.events()), (std::vector<std::string>{"next"}));
}

TEST_F(AnalyticsClientTest, TheOutboxKeepsTheNewestEventsWhenFull) {
    auto run = startRun(testing::deadAddress());
    AnalyticsClient& client = run->service<AnalyticsClient>();
    client.setOutboxLimit(3);
    for (const char* action : {"1", "2", "3", "4", "5"}) client.logEvent("Ads", {{"action", action}});
    const auto pending = client.pendingEvents();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending.front().parameters.front().second, "3");
    EXPECT_EQ(pending.back().parameters.front().second, "5");
    EXPECT_EQ(run->log().count("the outbox is full"), 1u);
}

TEST_F(AnalyticsClientTest, TheApplicationKeyIsNeverLoggedInClear) {
    auto run = startRun(testing::deadAddress());
    AnalyticsClient& client = run->service<AnalyticsClient>();
    ad(client, "x");
    client.waitUntilIdle();
    EXPECT_FALSE(client.setApplicationKey("not-a-key-0f8fad5b"));
    for (const LogEntry& line : run->log().captured()) {
        EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("0f8fad5b"), std::string::npos) << line.text;
    }
    EXPECT_TRUE(run->log().contains("********-****-****-****-********950e"));
}

TEST(AnalyticsClientKey, MaskedFormShowsOnlyTheShapeAndTheLastFourCharacters) {
    EXPECT_EQ(AnalyticsClient::maskedKey(kKey), "********-****-****-****-********950e");
    EXPECT_EQ(AnalyticsClient::maskedKey("abcdefgh"), "********");
    EXPECT_EQ(AnalyticsClient::maskedKey(""), "(none)");
}

TEST(AnalyticsClientSettings, BadEndpointsAndKeysAreRefusedWithTheReason) {
    struct Case {
        const char* address;
        const char* reason;
    };
    const Case cases[] = {
        {"ftp://collector.example/events", "the scheme \"ftp\" is not http or https"},
        {"https://", "the host is empty"},
        {"https://collector example/events", "a space, a control character"},
        {"https://collector.example:0/events", "port is not a number from 1 to 65535"},
        {"https://collector.example:99999/events", "port is not a number from 1 to 65535"},
        {"https://user:secret@collector.example/events", "user name or password"},
        {"https://collector;example/events", "the host \"collector;example\" holds ';'"},
        {"http://collector.example/events", "would cross the network unencrypted; use https"},
    };
    Engine engine;
    Runtime& runtime = engine.runtime();
    AnalyticsClient& client = runtime.service<AnalyticsClient>();
    for (const Case& c : cases) {
        runtime.log().clearCapture();
        EXPECT_FALSE(client.setEndpoint(c.address)) << c.address;
        EXPECT_TRUE(runtime.log().contains(c.reason)) << c.address;
    }
    EXPECT_TRUE(client.setEndpoint("https://collector.example/v1/events?app=kerbside"));
    EXPECT_TRUE(client.setEndpoint("http://[::1]:8080"));
    EXPECT_TRUE(client.setEndpoint("http://LOCALHOST:8080/events"));
    // Schemes are case-insensitive: the collector's address is read as the configuration's is.
    EXPECT_TRUE(client.setEndpoint("HTTPS://Collector.Example/v1/events"));
    EXPECT_TRUE(runtime.log().contains("analytics: events go to https://collector.example/v1/events"));

    for (const char* key : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5bxd9cb-469f-a165-70867728950e",
                            "0f8fad5b-d9cb-469f-a165-70867728950g"}) {
        EXPECT_FALSE(client.setApplicationKey(key)) << key;
    }
    EXPECT_FALSE(client.hasApplicationKey());
}

class AnalyticsOutboxFileTest : public AnalyticsClientTest {
  protected:
    void write(const std::string& text) { std::ofstream(outbox()) << text; }
    // The files set aside next to the outbox, with what each holds.
    std::vector<std::string> setAside() const {
        std::vector<std::string> texts;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.path().filename().string().starts_with("analytics-outbox.json.damaged-")) continue;
            std::ifstream in(entry.path());
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    }
};

class DamagedOutboxHeader : public AnalyticsOutboxFileTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedOutboxHeader, IsMovedAsideAndAFreshOutboxStarts) {
    write(GetParam());
    auto run = std::make_unique<Runtime>();
    AnalyticsClient& client = run->service<AnalyticsClient>();
    EXPECT_TRUE(client.setOutboxFile(outbox()));
    EXPECT_TRUE(run->log().contains(outbox().string() + " is damaged (line 1")) << GetParam();
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_EQ(setAside(), std::vector<std::string>{GetParam()});

    client.logEvent("Ads", {{"action", "after"}});
    auto next = std::make_unique<Runtime>();
    EXPECT_TRUE(next->service<AnalyticsClient>().setOutboxFile(outbox()));
    EXPECT_EQ(next->service<AnalyticsClient>().pendingCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedOutboxHeader,
    ::testing::Values("{\"format\": \"kerbside-analytics-outbox/1\", ", R"({"format": "something-else/1"})",
                      R"({"format": "kerbside-analytics-outbox/1", "install": "", "next": 3})",
                      R"({"format": "kerbside-analytics-outbox/1", "install": "ab", "next": -1})"),
    kerbside::testing::caseName);

TEST_F(AnalyticsOutboxFileTest, ABadEventLineIsLeftOutAndTheOthersAreStillSent) {
    const std::string text =
        "{\"format\": \"kerbside-analytics-outbox/1\", \"install\": \"ab\", \"next\": 1}\n"
        "{\"id\": \"ab-1\", \"name\": \"Ads\", \"time\": 5, \"parameters\": [[\"action\", \"kept\"]]}\n"
        "{\"id\": 7}\n"
        "{\"id\": \"ab-9\", \"name\": \"Ads\", \"time\": 6, \"parameters\": [[\"action\", \"also kept\"]]}\n"
        "{\"id\": \"ab-10\", \"name\": \"Ads\", \"ti";  // a run killed half-way through a line
    write(text);
    auto run = startRun(collector.address());
    run->service<AnalyticsClient>().waitUntilIdle();
    EXPECT_TRUE(run->log().contains("is damaged (line 3 has no text \"id\" (and 1 more lines))"));
    EXPECT_EQ(setAside(), std::vector<std::string>{text});
    EXPECT_EQ(actions(collector.events()), (std::vector<std::string>{"kept", "also kept"}));

    // Numbering goes on after the highest id found, so no new event repeats an old id.
    run->service<AnalyticsClient>().logEvent("Ads", {{"action", "new"}});
    EXPECT_EQ(run->service<AnalyticsClient>().pendingEvents().back().id, "ab-10");
}

}  // namespace
}  // namespace kerbside

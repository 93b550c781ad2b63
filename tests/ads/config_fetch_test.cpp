// Fetching the configuration from a local server: a good one is taken and kept on disk;
// an unreachable, slow, oversized, non-JSON or misshapen one leaves the last good one in
// force and is logged once; a run without a connection starts from the kept one.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ads/base_mobile_ads_sdk_manager.h"
#include "ads/config/config_cache.h"
#include "ads/config/config_fetcher.h"
#include "ads/config/config_parser.h"
#include "ads/config/config_settings.h"
#include "ads/store_pref.h"
#include "engine/core/background_work.h"
#include "engine/engine.h"
#include "state/advert_keys.h"
#include "support/headless.h"

namespace kerbside {
namespace {

// A configuration server on 127.0.0.1 at a port of the system's choosing. Each answer is
// set by the test; a "held" answer waits until the test lets it go (or the server stops).
class LocalServer {
  public:
    LocalServer() {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            ++requests_;
            if (hold_) released_.wait(lock, [this] { return !hold_; });
            response.status = status_;
            response.set_content(body_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        release();
        server_.stop();
        thread_.join();
    }

    void answer(std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
        status_ = status;
    }
    void hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        released_.notify_all();
    }
    int requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::string url(const char* path = "/config") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::string body_;
    int status_ = 200;
    bool hold_ = false;
    int requests_ = 0;
};

// A port nothing listens on: one the system hands out, bound without listening, then closed.
std::string deadUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/config";
}

// A server that answers one request with its status line and then one header byte every
// 50 ms, never ending the headers: no single wait for data is long, the exchange never
// ends. It stops by itself after kBytes bytes, or as soon as the client hangs up, and
// says which came first.
class TricklingServer {
  public:
    static constexpr int kBytes = 200;  // 10 s of trickle

    TricklingServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        ::listen(listener_, 1);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TricklingServer() {
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    // Blocks until the server has stopped; true when the client hung up first.
    bool clientHungUpFirst() {
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return done_; });
        return hungUp_;
    }

  private:
    void serve() {
        bool hungUp = false;
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 10'000) == 1) {
            const int client = ::accept(listener_, nullptr, nullptr);
            const std::string status = "HTTP/1.1 200 OK\r\nX-Slow: ";
            ::send(client, status.data(), status.size(), MSG_NOSIGNAL);
            for (int sent = 0; sent < kBytes && !hungUp; ++sent) {
                if (::send(client, "a", 1, MSG_NOSIGNAL) != 1) hungUp = true;
                // The pause between bytes, cut short when the client closes its end.
                pollfd peer{client, POLLIN, 0};
                char request[4096];
                while (!hungUp && ::poll(&peer, 1, 50) == 1)
                    if (::recv(client, request, sizeof request, 0) <= 0) hungUp = true;
            }
            ::close(client);
        }
        std::lock_guard lock(mutex_);
        done_ = true;
        hungUp_ = hungUp;
        stopped_.notify_all();
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool done_ = false;
    bool hungUp_ = false;
    std::thread thread_;
};

// Waits for the fetch under way to post its answer, then runs the frame that takes it in.
void settle(Runtime& runtime) {
    ASSERT_TRUE(runtime.service<BackgroundWork>().waitForAll(std::chrono::minutes(1)));
    runtime.runFrames(1);
}

std::string config(const std::string& networks, const std::string& more = "") {
    return R"({"format": "kerbside-ads-config/1", "advertiserSettings": )" + networks + more + "}";
}

const std::string kGood = config(R"([{"advertiser": "Heyzap", "useSDK": true, "weight": 7}])",
                                 R"(, "TimeReloadAds": 45, "networkKeys": {"CBLocation": "Garage"})");

class ConfigFetch : public testing::HeadlessTest {
  protected:
    ConfigFetch() {
        dir = std::filesystem::temp_directory_path() /
              ("kerbside-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        setConfigCacheDir(runtime, dir);
        adsConfigSettings(runtime).timeout = std::chrono::milliseconds(300);
    }
    ~ConfigFetch() override { std::filesystem::remove_all(dir); }

    BaseMobileAdsSDKManager& facade() { return BaseMobileAdsSDKManager::Instance(runtime); }

    // Starts up and takes the answer in.
    std::optional<bool> startUp(const std::string& url) {
        std::optional<bool> answer;
        BaseMobileAdsSDKManager::InitSDK(
            runtime, url, [&](bool success) { answer = success; }, true);
        settle(runtime);
        return answer;
    }
    std::size_t networks() { return facade().AdvertiserSettings().size(); }

    std::filesystem::path dir;
    LocalServer server;
};

TEST_F(ConfigFetch, AGoodConfigurationIsTakenAndKept) {
    server.answer(kGood);
    EXPECT_EQ(startUp(server.url()), std::optional<bool>(true));
    ASSERT_EQ(networks(), 1u);
    EXPECT_EQ(facade().AdvertiserSettings()[0].weight, 7);
    EXPECT_EQ(StorePref::of(runtime).TimeReloadAds(), 45);
    EXPECT_EQ(keys::get(runtime.prefs(), keys::CBLocation), "Garage");
    std::string error;
    EXPECT_EQ(ConfigCache(dir).load(error), std::optional<std::string>(kGood));
}

TEST_F(ConfigFetch, TheFrameRunsWhileTheServerTakesItsTime) {
    server.answer(kGood);
    server.hold();
    std::optional<bool> answer;
    BaseMobileAdsSDKManager::InitSDK(
        runtime, server.url(), [&](bool success) { answer = success; }, true);
    frames(3);  // returns although the server has not answered
    EXPECT_FALSE(answer);
    EXPECT_EQ(networks(), 0u);
    server.release();
    settle(runtime);
    EXPECT_EQ(answer, std::optional<bool>(true));
}

struct BadAnswer {
    const char* name;
    std::string body;
    int status;
    bool slow;
    const char* problem;
};

class ConfigFetchBad : public ConfigFetch, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(ConfigFetchBad, LeavesTheLastGoodOneInForceAndIsLoggedOnce) {
    server.answer(kGood);
    ASSERT_EQ(startUp(server.url()), std::optional<bool>(true));
    const BadAnswer& bad = GetParam();
    server.answer(bad.body, bad.status);
    if (bad.slow) server.hold();
    // The first start-up fetched: a second one in the same run answers from it, so the
    // bad answer is tried by the next run, which starts from the kept configuration.
    Engine nextEngine;
    Runtime& next = nextEngine.runtime();
    setConfigCacheDir(next, dir);
    adsConfigSettings(next).timeout = std::chrono::milliseconds(300);
    std::optional<bool> answer;
    BaseMobileAdsSDKManager::InitSDK(
        next, std::string(bad.name) == "unreachable" ? deadUrl() : server.url(),
        [&](bool success) { answer = success; }, true);
    settle(next);
    server.release();
    EXPECT_EQ(answer, std::optional<bool>(false));
    auto& facade = BaseMobileAdsSDKManager::Instance(next);
    ASSERT_EQ(facade.AdvertiserSettings().size(), 1u) << "the kept configuration is in force";
    EXPECT_EQ(facade.AdvertiserSettings()[0].weight, 7);
    EXPECT_EQ(next.log().count("was not taken (" + std::string(bad.problem) + ")"), 1u);
    EXPECT_TRUE(next.log().contains("the last good configuration kept on disk is used"));
    std::string error;
    EXPECT_EQ(ConfigCache(dir).load(error), std::optional<std::string>(kGood))
        << "the kept one is not overwritten";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFetchBad,
    ::testing::Values(BadAnswer{"unreachable", "", 200, false, "unreachable"},
                      BadAnswer{"server_error", kGood, 500, false, "unreachable"},
                      BadAnswer{"slow", kGood, 200, true, "timeout"},
                      BadAnswer{"too_large", std::string(kMaxConfigBytes + 1, ' '), 200, false, "too-large"},
                      BadAnswer{"not_json", "<html>maintenance</html>", 200, false, "not-json"},
                      BadAnswer{"wrong_shape",
                                R"({"format": "kerbside-ads-config/1", "advertiserSettings": {}})", 200,
                                false, "wrong-shape"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ConfigFetch, TheTimeOutCoversTheWholeExchangeHeadersIncluded) {
    TricklingServer trickle;
    std::string why;
    const std::optional<ConfigAddress> address = parseConfigAddress(trickle.url(), why);
    ASSERT_TRUE(address) << why;
    std::optional<ConfigOutcome> outcome;
    ConfigFetcher fetcher(runtime);
    ASSERT_TRUE(fetcher.start(*address, std::chrono::milliseconds(300), dir,
                              [&](ConfigOutcome o) { outcome = std::move(o); }));
    EXPECT_TRUE(trickle.clientHungUpFirst()) << "the fetch waited for the server to give up";
    settle(runtime);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->fetched);
    EXPECT_EQ(outcome->problem, ConfigProblem::Timeout);
    EXPECT_EQ(outcome->error, "no complete answer within 300 ms");
}

TEST_F(ConfigFetch, WithNothingFetchedOrKeptTheBuiltInOneIsUsed) {
    EXPECT_EQ(startUp(deadUrl()), std::optional<bool>(false));
    EXPECT_EQ(networks(), 0u);
    EXPECT_TRUE(logged("the built-in configuration is used"));
}

TEST_F(ConfigFetch, ADamagedKeptCopyIsReportedAndLeftOnDisk) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ConfigCache::kFileName) << "{\"format\": ";
    EXPECT_EQ(startUp(deadUrl()), std::optional<bool>(false));
    EXPECT_TRUE(logged("ads-config.json: the configuration is not JSON text"));
    EXPECT_EQ(networks(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / ConfigCache::kFileName));
}

TEST_F(ConfigFetch, StartUpsDuringAFetchShareItsAnswerAndLaterOnesDoNotFetchAgain) {
    server.answer(kGood);
    server.hold();
    int answers = 0;
    for (int i = 0; i < 3; ++i)
        BaseMobileAdsSDKManager::InitSDK(
            runtime, server.url(), [&](bool success) { answers += success; }, true);
    server.release();
    settle(runtime);
    EXPECT_EQ(answers, 3);
    BaseMobileAdsSDKManager::InitSDK(
        runtime, server.url(), [&](bool success) { answers += success; }, true);
    EXPECT_EQ(answers, 4) << "answered at once";
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(ConfigFetch, TheProgramsAddressTakesThePlaceOfTheGames) {
    server.answer(kGood);
    ASSERT_TRUE(setConfigAddress(runtime, server.url()));
    EXPECT_EQ(startUp("https://ads.invalid/config"), std::optional<bool>(true));
    EXPECT_EQ(networks(), 1u);
}

TEST_F(ConfigFetch, AGameAddressWithAnotherPathIsRefusedAndNothingFetched) {
    server.answer(kGood);
    EXPECT_EQ(startUp(server.url("/admin")), std::optional<bool>(false));
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(logged("refused: the path is \"/admin\", not \"/config\""));
}

TEST_F(ConfigFetch, AConfigurationFetchedLaterInTheRunRemakesTheAdapters) {
    ASSERT_EQ(ConfigCache(dir).save(config(R"([{"advertiser": "Chartboost", "useSDK": true},
                                                {"advertiser": "Ironsource", "useSDK": true}])")),
              "");
    std::optional<bool> answer;
    const auto menuStart = [&](const std::string& url) {
        answer.reset();
        MobileAdsSDKManager::InitSDK(
            runtime, url, [&](bool success) { answer = success; }, false);
        settle(runtime);
    };
    menuStart(deadUrl());  // offline: the kept configuration
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_EQ(facade().AdsManagerList().size(), 2u);
    server.answer(config(R"([{"advertiser": "Chartboost", "useSDK": true}])"));
    menuStart(server.url());  // back online at the next menu start
    EXPECT_EQ(answer, std::optional<bool>(true));
    ASSERT_EQ(facade().AdsManagerList().size(), 1u);
    EXPECT_EQ(facade().AdsManagerList()[0]->IsAdsType(), AdvertiserType::Chartboost);
}

TEST_F(ConfigFetch, ARunEndingMidFetchDoesNotWaitForTheServer) {
    server.answer(kGood);
    server.hold();
    {
        Engine shortRunEngine;
        Runtime& shortRun = shortRunEngine.runtime();
        adsConfigSettings(shortRun).timeout = std::chrono::milliseconds(60000);
        BaseMobileAdsSDKManager::InitSDK(shortRun, server.url(), nullptr, true);
        shortRun.runFrames(2);
    }  // the fetch is cut short here
    server.release();
    SUCCEED();
}

}  // namespace
}  // namespace kerbside

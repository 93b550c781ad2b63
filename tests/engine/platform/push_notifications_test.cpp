/*
 * Checks how opened push notifications travel from any thread to the game's handler.
 * simulateOpened only queues a payload; the handler gets it on the main thread while a later frame
 * runs, in the order of arrival. Payloads that come before start wait, up to a limit, for the
 * first frame after it.
 */
#include "engine/platform/push_notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/headless.h"

namespace kerbside {
namespace {

constexpr const char* kAppId = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

class PushNotificationsTest : public testing::HeadlessTest {
  protected:
    // Notes the calling thread beside each payload. The lists have no lock, which relies on the
    // service calling handlers on the main thread only.
    PushNotifications::OpenedHandler recorder() {
        return [this](const std::string& payload) {
            opened.push_back(payload);
            threads.push_back(std::this_thread::get_id());
        };
    }

    PushNotifications& push = runtime.service<PushNotifications>();
    std::vector<std::string> opened;
    std::vector<std::thread::id> threads;
};

TEST_F(PushNotificationsTest, AnOpenedNotificationReachesTheHandlerOnTheMainThreadAtTheNextFrame) {
    push.start(kAppId, recorder());
    EXPECT_TRUE(push.started());
    std::thread network([this] { push.simulateOpened(R"({"title":"Daily reward"})"); });
    // Joining first fixes the order: the network thread's payload is queued before "second".
    network.join();
    push.simulateOpened("second");
    EXPECT_TRUE(opened.empty());
    frames(1);
    EXPECT_EQ(opened, (std::vector<std::string>{R"({"title":"Daily reward"})", "second"}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
}

TEST_F(PushNotificationsTest, TheNotificationThatLaunchedTheGameWaitsForTheHandler) {
    push.simulateOpened("launch");
    // A whole frame without a handler must not use the notification up.
    frames(1);
    push.start(kAppId, recorder());
    EXPECT_TRUE(opened.empty());
    frames(1);
    EXPECT_EQ(opened, std::vector<std::string>{"launch"});
}

TEST_F(PushNotificationsTest, OnlyTheNewestNotificationsWaitForTheHandler) {
    // Four more than fit: payloads 0 to 3 are dropped, one log line each, so "4" is the oldest one
    // left.
    const int openedBefore = static_cast<int>(PushNotifications::kWaitingLimit) + 4;
    for (int i = 0; i < openedBefore; ++i) push.simulateOpened(std::to_string(i));
    frames(1);
    push.start(kAppId, recorder());
    frames(1);
    ASSERT_EQ(opened.size(), PushNotifications::kWaitingLimit);
    EXPECT_EQ(opened.front(), "4");
    EXPECT_EQ(opened.back(), std::to_string(openedBefore - 1));
    EXPECT_EQ(runtime.log().count("the oldest is dropped"), 4u);
}

TEST_F(PushNotificationsTest, StartingAgainReplacesTheHandlerSoNothingIsHeardTwice) {
    int first = 0;
    push.start(kAppId, [&](const std::string&) { ++first; });
    push.start(kAppId, recorder());
    push.simulateOpened("once");
    frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(opened, std::vector<std::string>{"once"});
}

TEST_F(PushNotificationsTest, ABadIdentifierOrNoHandlerLeavesTheServiceStopped) {
    // Beside the empty and the dotted name, the third id is one digit short in its last group and
    // the fourth has an underscore for its first hyphen.
    for (const char* id : {"", "com.kerbside.drivinglessons", "6ba7b810-9dad-11d1-80b4-00c04fd430c",
                           "6ba7b810_9dad-11d1-80b4-00c04fd430c8"}) {
        push.start(id, recorder());
        EXPECT_FALSE(push.started()) << id;
    }
    EXPECT_TRUE(logged("is not of the form 8-4-4-4-12 hexadecimal digits"));
    push.start(kAppId, nullptr);
    EXPECT_FALSE(push.started());
    EXPECT_TRUE(logged("no handler"));
}

TEST_F(PushNotificationsTest, AHandlerThatThrowsIsLoggedAndTheNextNotificationStillArrives) {
    push.start(kAppId, [this](const std::string& payload) {
        // Both payloads are delivered in the same frame, so an exception that escaped would cost
        // the second one its turn.
        if (payload == "bad") throw std::runtime_error("handler failed");
        opened.push_back(payload);
    });
    push.simulateOpened("bad");
    push.simulateOpened("good");
    frames(1);
    EXPECT_TRUE(logged("handler failed"));
    EXPECT_EQ(opened, std::vector<std::string>{"good"});
}

}  // namespace
}  // namespace kerbside

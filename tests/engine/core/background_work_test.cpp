// Background work a headless run waits for: a ticket is running from begin() until it
// is finished or destroyed, on any thread, and a wait ends when the last one finishes.

#include "engine/core/background_work.h"

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kerbside {
namespace {

using std::chrono::milliseconds;

TEST(BackgroundWork, AWaitEndsWhenTheLastTicketIsFinishedOnItsThread) {
    BackgroundWork work;
    EXPECT_TRUE(work.waitForAll(milliseconds(0))) << "nothing begun: nothing to wait for";
    BackgroundWork::Ticket fetch = work.begin("the fetch");
    BackgroundWork::Ticket upload = work.begin("the upload");
    EXPECT_THAT(work.running(), ::testing::ElementsAre("the fetch", "the upload"));
    EXPECT_FALSE(work.waitForAll(milliseconds(0)));

    std::thread worker([ticket = std::move(fetch)]() mutable { ticket.finish(); });
    upload = BackgroundWork::Ticket();  // replacing a ticket finishes the one it held
    EXPECT_TRUE(work.waitForAll(std::chrono::minutes(1)));
    EXPECT_TRUE(work.running().empty());
    worker.join();
}

TEST(BackgroundWork, ATicketIsFinishedOnceAndMayOutliveTheService) {
    BackgroundWork::Ticket late;
    {
        BackgroundWork work;
        BackgroundWork::Ticket ticket = work.begin("once");
        BackgroundWork::Ticket moved = std::move(ticket);
        ticket.finish();  // the moved-from ticket holds nothing
        EXPECT_THAT(work.running(), ::testing::ElementsAre("once"));
        moved.finish();
        moved.finish();
        EXPECT_TRUE(work.running().empty());
        late = work.begin("after the run");
    }
    late.finish();
}

}  // namespace
}  // namespace kerbside

// Work beside the frame: with threads a job runs on a thread of its own; without them it
// is a task the frame runs just before it drains the main-thread queue, in the order the
// tasks were given, a slice a turn; and a wait runs the tasks instead of blocking.

#include "engine/core/workers.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/background_work.h"
#include "engine/engine.h"

namespace kerbside {
namespace {

using ::testing::ElementsAre;

// Checks when background work runs in either thread mode, and in what order. With Threads::Off the
// jobs stand in one queue, advanced by a frame, by runTasks or by a wait on a Job, so the tests
// record side effects in a vector and compare their order. A sliced job returns true while it has
// more to do, and then goes behind the jobs still waiting. With Threads::On the job runs elsewhere
// and runTasks finds nothing to do. The last test covers the environment variable that picks the
// mode when the engine's options do not.
TEST(Workers, WithoutThreadsTasksRunInOrderASliceAFrameBeforeTheQueueIsDrained) {
    Engine engine(EngineOptions{.threads = Threads::Off});
    Runtime& runtime = engine.runtime();
    ASSERT_FALSE(runtime.workers().threaded());
    std::vector<std::string> seen;
    runtime.addFixedStepHook([&] { seen.push_back("fixed step"); });
    runtime.mainThread().post([&] { seen.push_back("posted before the frame"); });

    Workers::Job first = runtime.workers().start("first", [&] {
        seen.push_back("first");
        // Posted while the tasks are running, this still makes the same frame's drain, behind the
        // message posted earlier.
        runtime.mainThread().post([&] { seen.push_back("posted by first"); });
    });
    int slices = 0;
    Workers::Job sliced = runtime.workers().startSliced("sliced", [&] {
        seen.push_back("slice " + std::to_string(++slices));
        return slices < 3;
    });
    Workers::Job last = runtime.workers().start("last", [&] { seen.push_back("last"); });
    EXPECT_TRUE(seen.empty()) << "a task ran before its turn";

    runtime.frame(0.02);
    EXPECT_THAT(seen, ElementsAre("first", "slice 1", "last", "posted before the frame", "posted by first",
                                  "fixed step"));
    EXPECT_TRUE(first.done());
    EXPECT_FALSE(sliced.done());
    EXPECT_TRUE(last.done());

    seen.clear();
    runtime.frame(0.02);
    runtime.frame(0.02);
    // Each of the two frames gives the job one slice; the third returns false, since 3 < 3 does
    // not hold, and that ends the job.
    EXPECT_THAT(seen, ElementsAre("slice 2", "fixed step", "slice 3", "fixed step"));
    EXPECT_TRUE(sliced.done());
    EXPECT_EQ(runtime.workers().pendingTasks(), 0u);
}

TEST(Workers, WithoutThreadsAWaitRunsTheTasksGivenBeforeItsJobAndItsJob) {
    Workers workers(Threads::Off);
    std::vector<std::string> seen;
    int slices = 0;
    Workers::Job sliced = workers.startSliced("sliced", [&] {
        seen.push_back("slice " + std::to_string(++slices));
        return slices < 3;
    });
    Workers::Job awaited = workers.start("awaited", [&] { seen.push_back("awaited"); });
    Workers::Job later = workers.start("later", [&] { seen.push_back("later"); });

    awaited.wait();
    // Slice 1 stands ahead of the awaited job and so runs first; it has more to do and goes to the
    // back, behind later. The wait stops as soon as its own job is done.
    EXPECT_THAT(seen, ElementsAre("slice 1", "awaited"));
    EXPECT_FALSE(later.done());

    // The queue now holds later and then sliced, so later runs on the way and slices 2 and 3
    // follow within this one call.
    EXPECT_TRUE(sliced.waitFor(std::chrono::milliseconds(0))) << "tasks run to the end, whatever the limit";
    EXPECT_THAT(seen, ElementsAre("slice 1", "awaited", "later", "slice 2", "slice 3"));
}

TEST(Workers, WithoutThreadsACancelledTaskNeverRunsAndAThrowingOneIsLoggedAndEnds) {
    Log log;
    Workers workers(Threads::Off, &log);
    std::vector<std::string> seen;
    Workers::Job dropped = workers.start("dropped", [&] { seen.push_back("dropped"); });
    Workers::Job failing =
        workers.startSliced("the failing work", []() -> bool { throw std::runtime_error("no such file"); });
    Workers::Job after = workers.start("after", [&] { seen.push_back("after"); });
    dropped.cancel();

    // The count takes in the cancelled task and the throwing one as well as the one that ran to
    // its end.
    EXPECT_EQ(workers.runTasks(), 3u);
    EXPECT_THAT(seen, ElementsAre("after"));
    EXPECT_TRUE(failing.done());
    EXPECT_TRUE(log.contains("background work failed: the failing work: no such file"));

    // One left when its Workers goes never runs, and a wait for it returns.
    std::optional<Workers> gone(std::in_place, Threads::Off);
    Workers::Job orphan = gone->start("orphan", [&] { seen.push_back("orphan"); });
    gone.reset();
    orphan.wait();
    EXPECT_TRUE(orphan.done());
    EXPECT_THAT(seen, ElementsAre("after"));
}

TEST(Workers, WithThreadsAJobRunsOnAThreadOfItsOwnAndTheFrameRunsNoTasks) {
    Workers workers(Threads::On);
    ASSERT_TRUE(workers.threaded());
    std::thread::id ranOn;
    int slices = 0;
    Workers::Job job = workers.startSliced("sliced", [&] {
        ranOn = std::this_thread::get_id();
        return ++slices < 3;
    });
    EXPECT_EQ(workers.runTasks(), 0u);
    // ranOn and slices are plain variables written on the job's thread, so they are read after
    // this wait; an earlier read would be a data race.
    job.wait();
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(slices, 3);
    EXPECT_EQ(workers.spread(6), 6u);
    EXPECT_EQ(Workers(Threads::Off).spread(6), 1u);
}

TEST(Workers, WithoutThreadsBackgroundWorkIsWaitedForByRunningTheTaskThatFinishesIt) {
    Engine engine(EngineOptions{.threads = Threads::Off});
    Runtime& runtime = engine.runtime();
    BackgroundWork& work = runtime.service<BackgroundWork>();
    bool answered = false;
    // The ticket is begun in the capture, when the lambda is made, so the work counts as
    // outstanding before the task has had a turn.
    Workers::Job job = runtime.workers().start(
        "the fetch", [&answered, ticket = std::make_shared<BackgroundWork::Ticket>(work.begin("the fetch"))] {
            answered = true;
            ticket->finish();
        });
    // A blocking wait would never end: nothing else could run the task.
    EXPECT_TRUE(work.waitForAll(std::chrono::milliseconds(0)));
    EXPECT_TRUE(answered);
}

// KERBSIDE_THREADS, read when an engine is made.
class WorkersEnvironment : public ::testing::Test {
  protected:
    void TearDown() override {
        if (old_)
            setenv(Workers::kEnvironmentVariable, old_->c_str(), 1);
        else
            unsetenv(Workers::kEnvironmentVariable);
    }
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable. An empty optional means the variable was unset, which TearDown
    // restores by unsetting it.
    std::optional<std::string> old_ = [] {
        const char* value = std::getenv(Workers::kEnvironmentVariable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }();
};

TEST_F(WorkersEnvironment, OffTurnsThreadsOffAndAnUnknownValueIsNamedInAWarning) {
    struct Case {
        const char* value;
        bool threaded;
        bool warned;
    };
    for (const Case& c :
         {Case{nullptr, true, false}, Case{"on", true, false}, Case{"1", true, false},
          Case{"off", false, false}, Case{"0", false, false}, Case{"sometimes", true, true}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv(Workers::kEnvironmentVariable, c.value, 1);
        else
            unsetenv(Workers::kEnvironmentVariable);
        Engine engine;
        EXPECT_EQ(engine.runtime().workers().threaded(), c.threaded);
        // The value "sometimes" leaves threads on, as an unset variable does, and adds the
        // warning; the other five cases must not produce that message.
        EXPECT_EQ(engine.runtime().log().contains("KERBSIDE_THREADS=\"sometimes\" is neither"), c.warned);
        // A test's own choice wins over the environment.
        Engine chosen(EngineOptions{.threads = Threads::On});
        EXPECT_TRUE(chosen.runtime().workers().threaded());
    }
}

}  // namespace
}  // namespace kerbside

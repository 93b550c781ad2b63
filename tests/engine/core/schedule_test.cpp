// ScheduledCall and TimedSequence in scaled time.

#include <limits>
#include <thread>

#include "support/case_names.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

// Checks calls and coroutines that wait in scaled time, and what becomes of them when their
// component, scene or code fails. Sequencer records a step before and after its wait, so the
// number of steps tells how far its runs have come. The fixture supplies one Recorder, whose Ping
// raises count, and one Sequencer; tests start work on them by operation name and then advance the
// runtime by frames. The last tests cover work posted from another thread, hooks added during a
// step, and time scales that are refused.
struct Sequencer : Component {
    static constexpr const char* kTypeName = "Sequencer";
    static void reflect(TypeBuilder<Sequencer>& t) {
        t.op("Run", &Sequencer::Run);
        t.op("RunFor", &Sequencer::RunFor);
    }
    std::vector<std::pair<std::string, double>> steps;
    float waitTime = 2;

    TimedSequence Run() {
        // Unscaled time, so the length of a wait can be compared with real seconds when time is
        // slowed.
        steps.emplace_back("begin", runtime().time().unscaledTime());
        co_await wait(waitTime);
        steps.emplace_back("end", runtime().time().unscaledTime());
    }
    TimedSequence RunFor(float seconds) {
        // The argument is taken by value, so the coroutine holds its own copy and does not depend
        // on the caller after it is suspended.
        co_await wait(seconds);
        steps.emplace_back("after " + std::to_string(seconds), runtime().time().time());
    }
};

struct Failing : Component {
    static constexpr const char* kTypeName = "Failing";
    Handle<SceneObject> gone;
    TimedSequence Go() {
        co_await wait(0.1);
        // No test sets gone, so the arrow throws MissingReference. This happens after the wait,
        // when the scheduler resumes the sequence, and not in the call that started it.
        gone->setActive(false);
    }
};

class ScheduleTest : public HeadlessTest {
  protected:
    // Base classes are constructed before these members, so the fixture's scene is ready when the
    // initializers use it.
    Recorder& recorder = scene.createObject("R").addComponent<Recorder>();
    Sequencer& sequencer = scene.createObject("S").addComponent<Sequencer>();

    // Real seconds until `done` holds, frame by frame.
    template <class F>
    double realSecondsUntil(F done, double limit) {
        // Time is checked once a frame, so the result can overshoot by up to one frame, which is
        // the tolerance the callers allow. The limit ends the loop if the condition never holds.
        const double t0 = runtime.time().unscaledTime();
        while (!done() && runtime.time().unscaledTime() - t0 < limit) runtime.frame(kFrame);
        return runtime.time().unscaledTime() - t0;
    }
};

struct ScaleCase {
    double scale;
    // Two scaled seconds divided by the scale: 2 / 1.0 is 2 real seconds and 2 / 0.01 is 200, well
    // below the limit of 1000 passed to the wait.
    double expectedReal;
};

class TimeScaleTest : public ScheduleTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, TwoSecondCallAndWaitFollowTheTimeScale) {
    runtime.setTimeScale(GetParam().scale);
    recorder.invoke("Ping", 2.0);
    const double callReal = realSecondsUntil([&] { return recorder.count == 1; }, 1000);
    EXPECT_NEAR(callReal, GetParam().expectedReal, kFrame + 1e-9);

    callOperation(sequencer, "Run");
    const double waitReal = realSecondsUntil([&] { return sequencer.steps.size() == 2; }, 1000);
    EXPECT_NEAR(waitReal, GetParam().expectedReal, kFrame + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0, 2.0}, ScaleCase{0.01, 200.0}),
                         kerbside::testing::caseName);

TEST_F(ScheduleTest, RepeatingCallRunsUntilCancelled) {
    // The first call comes after 0.1 s and later ones every 0.5 s. The third would fall at 1.1 s,
    // just past the second simulated here.
    recorder.invokeRepeating("Ping", 0.1, 0.5);
    EXPECT_TRUE(recorder.isInvoking("Ping"));
    simulate(1.0);  // 0.1, 0.6
    EXPECT_EQ(recorder.count, 2);
    recorder.cancelInvoke("Ping");
    simulate(2);
    EXPECT_EQ(recorder.count, 2);
    EXPECT_FALSE(recorder.isInvoking("Ping"));
}

TEST_F(ScheduleTest, UnknownOperationIsLoggedNotScheduled) {
    recorder.invoke("Pong", 0.1);
    EXPECT_TRUE(logged("has no operation \"Pong\""));
    EXPECT_EQ(runtime.scheduler().scheduledCallCount(), 0u);
}

TEST_F(ScheduleTest, SequenceReadsItsWaitWhenStartedAndEachRunIsIndependent) {
    sequencer.waitTime = 1;
    callOperation(sequencer, "Run");
    sequencer.waitTime = 3;  // a second, longer run; the first keeps its 1 s
    callOperation(sequencer, "Run");
    simulate(1.05);
    // Both runs write "begin" when started, and the 1 s run has ended by 1.05 s: three steps. The
    // 3 s run ends before 3.05 s and makes it four.
    ASSERT_EQ(sequencer.steps.size(), 3u);
    EXPECT_EQ(sequencer.steps[2].first, "end");
    simulate(2.0);
    EXPECT_EQ(sequencer.steps.size(), 4u);
}

TEST_F(ScheduleTest, OperationWithAFloatArgumentStartsASequence) {
    EXPECT_TRUE(callOperation(sequencer, "RunFor", 0.5f));
    EXPECT_TRUE(callOperation(sequencer, "RunFor", std::int32_t{1}));  // an int converts
    simulate(1.1);
    ASSERT_EQ(sequencer.steps.size(), 2u);
    EXPECT_EQ(runtime.scheduler().runningSequenceCount(), 0u);
}

TEST_F(ScheduleTest, CallsAndSequencesDieWithTheirComponentOrScene) {
    recorder.invoke("Ping", 1);
    callOperation(sequencer, "Run");
    runtime.destroy(recorder);
    runtime.destroy(sequencer);
    // Longer than both the 1 s call and the 2 s wait, so either would have run by now if it had
    // outlived its component.
    simulate(3);
    EXPECT_TRUE(logged("ScheduledCall \"Ping\" dropped: its component is gone"));
    EXPECT_EQ(runtime.scheduler().runningSequenceCount(), 0u);

    auto& next = scene.createObject("Next").addComponent<Recorder>();
    next.invoke("Ping", 1);
    auto& seq = scene.createObject("Seq").addComponent<Sequencer>();
    callOperation(seq, "Run");
    runtime.scenes().createScene("other");  // unloads the scene they lived in
    // Checked without running a frame: unloading the scene removes the pending call and the
    // sequence straight away.
    EXPECT_EQ(runtime.scheduler().scheduledCallCount(), 0u);
    EXPECT_EQ(runtime.scheduler().runningSequenceCount(), 0u);
}

TEST_F(ScheduleTest, ErrorInsideASequenceIsLoggedAndEndsIt) {
    auto& f = scene.createObject("F").addComponent<Failing>();
    // Failing registers no operations, so the sequence is started directly and not by name.
    f.startSequence(f.Go());
    simulate(0.5);
    EXPECT_TRUE(logged("TimedSequence of Failing stopped"));
    EXPECT_EQ(runtime.scheduler().runningSequenceCount(), 0u);
}

TEST_F(ScheduleTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) runtime.mainThread().post([&] { ++recorder.count; });
    });
    // Joining first means the 100 posts are in before the frame runs. The count is still 0 because
    // posting only queues the work, and the plain int is changed on the main thread alone.
    worker.join();
    EXPECT_EQ(recorder.count, 0);
    frames(1);
    EXPECT_EQ(recorder.count, 100);
}

TEST_F(ScheduleTest, AHookAddedByAHookRunsFromTheNextStep) {
    int inner = 0;
    bool added = false;
    runtime.addFixedStepHook([&] {
        // The outer hook runs again in the second step; without this flag it would add four more
        // hooks each time.
        if (added) return;
        added = true;
        for (int i = 0; i < 4; ++i) runtime.addFixedStepHook([&] { ++inner; });
    });
    // One frame of 0.02 s is one fixed step. The first step adds four hooks without running them,
    // and the second runs each once, giving 4.
    runtime.frame(0.02);
    EXPECT_EQ(inner, 0);
    runtime.frame(0.02);
    EXPECT_EQ(inner, 4);
}

TEST_F(ScheduleTest, NegativeOrNonFiniteTimeScaleIsRefused) {
    EXPECT_FALSE(runtime.setTimeScale(-1));
    EXPECT_FALSE(runtime.setTimeScale(std::numeric_limits<double>::quiet_NaN()));
    // A refused value leaves the earlier scale in place. Zero is accepted, and it stops scaled
    // time.
    EXPECT_EQ(runtime.time().timeScale(), 1.0);
    EXPECT_TRUE(runtime.setTimeScale(0));
    recorder.invoke("Ping", 0.1);
    simulate(5);
    EXPECT_EQ(recorder.count, 0) << "at time scale 0 scaled time stands still";
}

}  // namespace
}  // namespace kerbside::testing

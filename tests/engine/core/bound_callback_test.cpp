// Callbacks handed to services: they run while their component lives, are dropped with a
// log line once it is gone, and what they throw stays at the hook boundary.

#include "engine/core/bound_callback.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

class BoundCallbackTest : public HeadlessTest {
  protected:
    BoundCallbackTest() : recorder(scene.createObject("Menu").addComponent<Recorder>()) {}
    Recorder& recorder;
};

TEST_F(BoundCallbackTest, RunsWhileTheComponentLivesAndIsDroppedAfter) {
    auto reward = boundTo<bool, int>(recorder, "reward", [r = &recorder](bool ok, int amount) {
        if (ok) r->Add(amount);
    });
    reward(true, 5);
    EXPECT_EQ(recorder.count, 5);

    runtime.destroy(recorder.gameObject());
    frames(1);
    reward(true, 5);  // would write freed memory if it ran
    EXPECT_TRUE(logged("dropped reward: the component that asked for it is gone"));
}

TEST_F(BoundCallbackTest, AThrowingCallbackIsLoggedNotPropagated) {
    auto close = boundTo<>(recorder, "close", [r = &recorder] { r->HideTarget(); });  // empty target throws
    EXPECT_NO_THROW(close());
    EXPECT_TRUE(logged("close"));
}

}  // namespace
}  // namespace kerbside::testing

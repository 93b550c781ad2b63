/*
 * Waits for a pending scene load in two stages, first the parse and then a limited number of
 * frames, and reports the outcome as an assertion result. Both public functions share `waitFor`
 * and differ only in whether a refused load counts as a failure.
 */
#include "support/scene_waits.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"

namespace kerbside::testing {

namespace {

::testing::AssertionResult waitFor(Runtime& runtime, double frameSeconds, int* frames, bool mustSwap) {
    SceneManager& scenes = runtime.scenes();
    // Shared ownership keeps the load readable for the checks after the frames have run.
    const std::shared_ptr<const SceneLoad> load = scenes.pendingLoad();
    if (!load) return ::testing::AssertionFailure() << "no scene load is in progress";
    const std::string what = "the load of build index " + std::to_string(load->buildIndex());
    if (!scenes.waitForParse(kParsePatience))
        return ::testing::AssertionFailure()
               << what << " was still parsing after " << kParsePatience.count() << " s";
    int run = 0;
    while (!load->done() && run < kSwapFrames) {
        runtime.frame(frameSeconds);
        ++run;
    }
    // Set before the outcome is judged, so a failed swap still reports its count; the earlier
    // returns leave it untouched.
    if (frames) *frames = run;
    if (!load->done())
        return ::testing::AssertionFailure()
               << what << " was parsed but had not swapped in after " << run << " frames";
    if (mustSwap && load->failed())
        return ::testing::AssertionFailure() << what << " was refused: " << load->error();
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult waitForSceneLoad(Runtime& runtime, double frameSeconds, int* frames) {
    return waitFor(runtime, frameSeconds, frames, false);
}

::testing::AssertionResult waitForSceneSwap(Runtime& runtime, double frameSeconds, int* frames) {
    return waitFor(runtime, frameSeconds, frames, true);
}

}  // namespace kerbside::testing

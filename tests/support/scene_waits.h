#pragma once
// Waiting for a scene load the way the game sees it finish: the parse on its worker is
// waited for as the event it is, then frames run until the swap (or the refusal) at the
// end of a frame. No sleeps and no guessed frame counts, so a test passes the same on a
// busy two-core machine as on an idle one.

#include <chrono>

#include <gtest/gtest.h>

namespace kerbside {
class Runtime;
}

namespace kerbside::testing {

// How long a parse may take before the test fails (sanitizers on a loaded machine are
// slow), and how many frames after it the swap may take: the first should do.
inline constexpr std::chrono::seconds kParsePatience{120};
inline constexpr int kSwapFrames = 3;

// Succeeds once the load in progress has finished, swapped in or refused; fails when no
// load is in progress or it does not finish in time. `frames`, when given, counts the
// frames run.
::testing::AssertionResult waitForSceneLoad(Runtime& runtime, double frameSeconds, int* frames = nullptr);
// The same, and the load must have swapped in.
::testing::AssertionResult waitForSceneSwap(Runtime& runtime, double frameSeconds, int* frames = nullptr);

}  // namespace kerbside::testing

/*
 * Runs frames back to back on the caller's thread until one returns false.
 */
#include "app/window/window_loop.h"

namespace kerbside {

int runFrames(FrameStep step) {
    const LoopStyle style{true};
    while (step(style)) {
    }
    return 0;
}

}  // namespace kerbside

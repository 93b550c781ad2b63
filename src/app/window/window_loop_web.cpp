#include "app/window/window_loop.h"

#include <emscripten.h>

#include <memory>

namespace kerbside {

namespace {

void runOneFrame(void* data) {
    auto* step = static_cast<FrameStep*>(data);
    if ((*step)(LoopStyle{false})) return;
    emscripten_cancel_main_loop();
    delete step;
}

}  // namespace

int runFrames(FrameStep step) {
    // The browser calls a frame before each repaint (requestAnimationFrame). The step is
    // kept on the heap for as long as the page runs frames; main's stack is not unwound.
    emscripten_set_main_loop_arg(runOneFrame, new FrameStep(std::move(step)), 0, true);
    return 0;
}

}  // namespace kerbside

#pragma once
// The windowed game's frames, driven the way the platform drives a program: the desktop
// loops until the game quits; a browser page gives the browser one frame at a time
// (window_loop_desktop.cpp, window_loop_web.cpp).

#include <functional>

namespace kerbside {

struct LoopStyle {
    // The desktop may wait for events while paused and wait out the display's interval;
    // a page may not block the browser, which paces its frames itself.
    bool mayBlock = true;
};

// A frame; false when it was the last.
using FrameStep = std::function<bool(const LoopStyle&)>;

// Runs `step` until it returns false and gives the program's exit code. In a browser the
// call returns only to the browser: the page goes on running frames.
int runFrames(FrameStep step);

}  // namespace kerbside

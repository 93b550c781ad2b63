#pragma once
// The developer overlay (F3), a tool for content authors: frame time, draw calls and
// triangles at the top-left, and the lesson's trigger zones (boxes, coloured by tag) and
// waypoint paths (lines) drawn into the world.

#include "engine/render/gl/renderer.h"

namespace kerbside {

class Runtime;

struct FrameTimes {
    double frameMs = 0;
    double gameMs = 0;
    double drawMs = 0;  // the renderer's calls (GL may still be drawing)
    double swapMs = 0;  // presenting, which waits for the drawing to finish
};

OverlayFrame buildOverlay(Runtime& runtime, const FrameTimes& times, const RenderCounts& counts,
                          const std::string& gpuDescription);

}  // namespace kerbside

#pragma once
// Renderer: the windowed program's drawing, over a GL context made current by the
// platform layer (SDL today, a browser canvas later). Each frame draws the 3D view, the
// interface and the overlay, and counts what it drew. It holds the device, so every GL
// resource lives and dies with it; a lost or resized window keeps everything but the
// view-sized targets, which follow the size they are asked for.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/art/art_source.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/gl/scene_renderer.h"
#include "engine/render/gl/ui_renderer.h"

namespace kerbside {

class Log;
class Runtime;

// What the overlay adds to a frame: world lines and text lines at the top-left.
struct OverlayFrame {
    std::vector<DebugLine> lines;
    std::vector<std::string> text;
};

struct RenderCounts {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int uiQuads = 0;
    SceneFrameStats scene;
};

class Renderer {
  public:
    // `es`: the context is OpenGL ES 3 (or WebGL 2) rather than desktop GL 3.3 core.
    Renderer(Log& log, art::ArtSource& art, bool es);
    ~Renderer();

    void renderFrame(Runtime& runtime, int width, int height, const OverlayFrame* overlay);
    // Draws "the window" into an offscreen picture of that size from now on (pictures
    // taken with no visible window, whose own pixels may not be kept).
    bool drawOffscreen(int width, int height);
    const RenderCounts& lastCounts() const { return counts_; }
    const UiRenderer& ui() const { return ui_; }
    // The window as drawn, RGBA rows from the top.
    std::vector<std::uint8_t> readPixels(int width, int height) { return device_.readWindow(width, height); }
    const glm::mat4& lastViewProj() const { return scene_.lastViewProj(); }
    int liveGpuResources() const { return device_.liveResources(); }

  private:
    gpu::Device device_;
    SceneRenderer scene_;
    UiRenderer ui_;
    RenderCounts counts_;
    gpu::Target offscreen_;
};

// Writes RGBA rows (from the top) as a PNG; false with the reason in `error`.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace kerbside

/*
 * Draws one frame through three layers that share a single device: first the 3D scene, then the
 * canvases, then the optional overlay text on top. The device's counters are zeroed before the
 * scene and read after the interface is flushed, so they span the whole frame. A picture can also
 * be redirected into an offscreen target, read back and written as a PNG.
 */
#include "engine/render/gl/renderer.h"

#include <stb_image_write.h>

#include "engine/core/runtime.h"
#include "engine/ui/ui_screen.h"

namespace kerbside {

Renderer::Renderer(Log& log, art::ArtSource& art, bool es)
    : device_(log, es), scene_(device_, art, log), ui_(device_) {}

// Members are destroyed after this body, the device last, so it can still free the target here.
Renderer::~Renderer() {
    device_.destroy(offscreen_);
}

bool Renderer::drawOffscreen(int width, int height) {
    device_.destroy(offscreen_);
    // If this fails, the invalid handle makes the device draw to the window's own framebuffer
    // again.
    offscreen_ = device_.makeTarget(width, height, true, "picture");
    device_.setWindowTarget(offscreen_);
    return offscreen_.valid();
}

void Renderer::renderFrame(Runtime& runtime, int width, int height, const OverlayFrame* overlay) {
    device_.resetCounters();
    static const std::vector<DebugLine> kNoLines;
    scene_.render(runtime, width, height, overlay ? overlay->lines : kNoLines);
    ui_.begin(height);
    ui_.addCanvases(runtime);
    if (overlay && !overlay->text.empty()) {
        const float lineHeight = 22;
        // With height 720 and 3 lines the quad gets y 642 and height 78, which together reach 720.
        ui_.addQuad(
            {0, static_cast<float>(height) - lineHeight * static_cast<float>(overlay->text.size()) - 12, 560,
             lineHeight * static_cast<float>(overlay->text.size()) + 12},
            {0, 0, 0, 0.6f});
        for (std::size_t i = 0; i < overlay->text.size(); ++i)
            ui_.addText(8, 8 + lineHeight * static_cast<float>(i), overlay->text[i], {1, 1, 0.6f, 1}, 2);
    }
    counts_.uiQuads = ui_.quadCount();
    ui_.flush(width, height);
    counts_.drawCalls = device_.counters().drawCalls;
    counts_.triangles = device_.counters().triangles;
    counts_.scene = scene_.stats();
}

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    // The product is taken in size_t so that large sizes do not overflow int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        error = "the picture has no pixels to write";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file.string() + " (does its folder exist and can it be written?)";
        return false;
    }
    return true;
}

}  // namespace kerbside

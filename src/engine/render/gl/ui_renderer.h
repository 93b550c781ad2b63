#pragma once
// UiRenderer: the interface over the 3D view. Every switched-on canvas is drawn in
// canvas order (by sorting order, then hierarchy: canvas_order.h), and each canvas in
// hierarchy order: each active Image (and each panel, which is an Image) as a flat quad
// of its colour over its screen rect, the fill amount cutting it from the left, and each
// active Text as glyph quads laid out by the text engine (best fit, alignment, line
// breaks in any of the game's scripts) over the engine's atlas pages. Without fonts on
// the machine texts are left out and the log says so once. The overlay adds quads and
// small text of its own (stb's built-in bitmap font). Everything goes to the GPU in one
// buffer, one call per run of quads on the same atlas page.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/gpu.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Runtime;
class SceneObject;
class Text;
namespace text {
class TextEngine;
}

class UiRenderer {
  public:
    explicit UiRenderer(gpu::Device& device);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Starts a frame on a screen `height` pixels high.
    void begin(int height);
    // Quads of the loaded scenes' canvases.
    void addCanvases(Runtime& runtime);
    // A rect in pixels from the screen's bottom-left.
    void addQuad(const Rect& rect, const Color& color);
    // Text with its top-left at (x, y) pixels from the screen's top-left; `scale` pixels
    // per font unit. Only printable ASCII is drawn.
    void addText(float x, float y, const std::string& text, const Color& color, float scale);
    // Draws what was added onto the window and empties the list.
    void flush(int width, int height);

    int quadCount() const { return static_cast<int>(vertices_.size() / 6); }

  private:
    struct Vertex {
        float x, y;
        std::uint8_t color[4];
        float u = -1, v = -1;  // below 0: a flat quad
    };
    // A run of vertices drawn with one atlas page (-1: none needed yet).
    struct Run {
        int firstVertex = 0;
        int page = -1;
    };
    struct PageTexture {
        gpu::Texture texture;
        std::uint64_t version = 0;
    };

    void addObject(const SceneObject& object, text::TextEngine* engine, const std::string& language);
    void addTextWidget(const Text& widget, float scale, text::TextEngine& engine,
                       const std::string& language);
    void addVertices(const Rect& r, const Color& c, const Rect* uv, int page);
    gpu::Texture pageTexture(int page);

    gpu::Device& device_;
    gpu::Shader shader_;
    gpu::Pipeline pipeline_;
    gpu::Buffer buffer_;
    gpu::Texture blank_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::vector<PageTexture> pages_;
    const text::TextEngine* pagesOf_ = nullptr;
    std::vector<char> fontQuads_;
    int screenHeight_ = 720;
};

}  // namespace kerbside

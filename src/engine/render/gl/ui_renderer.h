#pragma once
// UiRenderer: the interface over the 3D view. Every switched-on canvas is drawn in
// canvas order (by sorting order, then hierarchy: canvas_order.h), and each canvas in
// hierarchy order, from the same screen rects the hit test uses (RectTransform), so what
// a player sees on top is what a tap hits:
//  - each active Image as its sprite from the sprite atlas (sprite_atlas.h), nine-sliced
//    when the sprite has a border, tinted by its colour times the state colour of a
//    Button, Slider or InputField on its object (normal, highlighted, pressed, selected,
//    disabled), cut or swept by its fill; an Image with no sprite is a flat quad;
//  - each active Text as glyph quads laid out by the text engine (best fit, alignment,
//    line breaks in any of the game's scripts) over the engine's atlas pages;
//  - a Slider's filled part and handle over its track (the Image on its object), an
//    InputField's typed text on its Image, with a blinking caret while it is edited;
//  - the selected widget framed when the selection was made by keys, a gamepad or code.
// Without fonts on the machine texts are left out and the log says so once. The overlay
// adds quads and small text of its own (stb's built-in bitmap font).
//
// A widget turned in the screen's plane (the steering wheel) is drawn turned about its
// pivot, with everything on it.
//
// Every piece (a sprite's part, a flat quad, a glyph) goes into one list per frame;
// ui_batch.h leaves out what opaque pieces hide and groups the rest into a few draws
// (opaque ones without blending, flat ones without the texture) from one buffer. A frame
// whose pieces are the ones of the frame before uploads nothing and only draws again.
// Textured draws read one texture: the sprite atlas with the glyph page below it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/art/ui_sprites.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/gl/sprite_atlas.h"
#include "engine/render/gl/ui_batch.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Image;
class InputField;
class RectLayout;
class Runtime;
class SceneObject;
class Slider;
class Text;
namespace text {
class TextEngine;
struct TextLayout;
}  // namespace text

class UiRenderer {
  public:
    // An Image as it was drawn in the last frame: its object and its whole screen rect
    // (before any fill), in drawing order.
    struct DrawnImage {
        const SceneObject* object;
        Rect rect;
    };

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

    // Pieces added so far this frame (a quad, or a triangle of a fan).
    int quadCount() const { return static_cast<int>(pieces_.size()); }
    const std::vector<DrawnImage>& drawnImages() const { return drawn_; }
    // The draws of the last flush, in order.
    const std::vector<UiBatch>& batches() const { return batches_; }

  private:
    struct PageTexture {
        gpu::Texture texture;
        std::uint64_t version = 0;
        Vec2 size{1, 1};
    };

    // What every object of the canvases drawn in a frame shares.
    struct Frame {
        text::TextEngine* engine = nullptr;
        std::string language;
        const SceneObject* selected = nullptr;
        const SceneObject* framed = nullptr;  // the selection shown with a frame
        float scale = 1;                      // the canvas's pixels per unit
    };

    void addObject(const SceneObject& object, const RectLayout& layout, const Frame& frame);
    void addImage(const Image& image, const Rect& rect, float scale);
    void addSprite(const SpriteAtlas::Entry& sprite, const Rect& rect, const Color& color, float scale,
                   bool sliced, const Rect& cut);
    void addSliderParts(const Slider& slider, const Rect& track, float scale);
    void addRadial(const SpriteAtlas::Entry* sprite, const Rect& rect, const Color& color, float fill);
    void addTextWidget(const Text& widget, const Rect& box, float scale, text::TextEngine& engine,
                       const std::string& language);
    void addGlyphs(const text::TextLayout& layout, float scale, text::TextEngine& engine);
    void addFieldText(const InputField& field, float scale, text::TextEngine& engine,
                      const std::string& language);
    void addVertices(const Rect& r, const Color& c, const Rect* uv, int page);
    void addTriangle(const Vec2 (&p)[3], const Vec2 (&uv)[3], const Color& c);
    void turnPieces(std::size_t from, Vec2 pivot, float radians);
    void noteSprite(const std::string& name);
    const PageTexture& pageTexture(int page);

    gpu::Device& device_;
    art::UiSpriteSet spriteSet_;
    SpriteAtlas sprites_;
    gpu::Shader shaders_[2];         // textured, flat
    gpu::Pipeline pipelines_[2][2];  // [flat][blend]
    gpu::Buffer buffer_;
    PageTexture sprites_only_;
    std::vector<UiPiece> pieces_, lastPieces_;
    std::vector<UiVertex> shapes_, lastShapes_;
    std::vector<UiVertex> vertices_;  // the last pieces batched, as uploaded
    std::vector<UiBatch> batches_;
    std::vector<PageTexture> pages_;
    std::vector<DrawnImage> drawn_;
    std::vector<std::string> unknownSprites_;
    const text::TextEngine* pagesOf_ = nullptr;
    Runtime* runtime_ = nullptr;
    std::vector<char> fontQuads_;
    int screenHeight_ = 720;
};

}  // namespace kerbside

#include "engine/render/gl/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/core/runtime.h"
#include "engine/render/gl/shaders.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/text_engine.h"
#include "engine/text/text_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_screen.h"

#include <stb_easy_font.h>

namespace kerbside {

namespace {

// The frame around a selected widget: how far outside its rect, in canvas units.
constexpr float kFrameOutset = 6;
constexpr Color kFrameColor{1.0f, 0.84f, 0.2f, 1};

std::uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

Color times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The largest rect of `aspect`'s shape inside `box`, centred in it.
Rect fitted(const Rect& box, Vec2 aspect) {
    if (!(aspect.x > 0) || !(aspect.y > 0) || !(box.width > 0) || !(box.height > 0)) return box;
    const float k = std::min(box.width / aspect.x, box.height / aspect.y);
    const float w = aspect.x * k, h = aspect.y * k;
    return {box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h};
}

// Where a value lies between two stops, mapped onto another pair of stops.
float lerpStops(float value, float from0, float from1, float to0, float to1) {
    if (!(std::abs(from1 - from0) > 0)) return to0;
    return to0 + (to1 - to0) * (value - from0) / (from1 - from0);
}

}  // namespace

UiRenderer::UiRenderer(gpu::Device& device) : device_(device), sprites_(spriteSet_) {
    using namespace gpu;
    shaders_[0] = device_.makeShader(shaders::kInterfaceVertex, shaders::kInterfaceFragment, "interface");
    shaders_[1] =
        device_.makeShader(shaders::kInterfaceVertex, shaders::kInterfaceFlatFragment, "interface flat");
    for (int flat = 0; flat < 2; ++flat)
        for (int blend = 0; blend < 2; ++blend) {
            PipelineDesc desc;
            desc.shader = shaders_[flat];
            desc.layout.attrs = {{0, AttrFormat::Float2, offsetof(UiVertex, x), 0},
                                 {1, AttrFormat::UByte4Norm, offsetof(UiVertex, color), 0},
                                 {2, AttrFormat::Float2, offsetof(UiVertex, u), 0}};
            desc.layout.strides[0] = sizeof(UiVertex);
            desc.blend = blend ? Blend::Alpha : Blend::Opaque;
            desc.cull = Cull::None;
            desc.depthCompare = Compare::Always;
            desc.depthWrite = false;
            pipelines_[flat][blend] = device_.makePipeline(desc, "interface");
        }
    buffer_ = device_.makeBuffer(BufferKind::Vertex, Usage::Stream, {}, "interface");
    // Bound while a run needs no glyph page.
    sprites_only_.texture =
        device_.makeTexture(sprites_.width(), sprites_.height(), TextureFormat::Rgba8, Filter::Linear,
                            sprites_.pixels().data(), "interface sprites");
    sprites_only_.size = {static_cast<float>(sprites_.width()), static_cast<float>(sprites_.height())};
}

UiRenderer::~UiRenderer() {
    for (const PageTexture& page : pages_) device_.destroy(page.texture);
    device_.destroy(sprites_only_.texture);
    for (auto& pair : pipelines_)
        for (gpu::Pipeline& pipeline : pair) device_.destroy(pipeline);
    for (gpu::Shader& shader : shaders_) device_.destroy(shader);
    device_.destroy(buffer_);
}

void UiRenderer::addVertices(const Rect& r, const Color& c, const Rect* uv, int page) {
    UiPiece piece;
    piece.rect = r;
    piece.rgba = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    piece.page = page;
    piece.flat = uv == nullptr;
    // A flat quad carries the atlas's white texel, so it draws the same either way.
    piece.uv = uv ? *uv : Rect{sprites_.white().x, sprites_.white().y, 0, 0};
    if (piece.flat) {
        piece.opaque = piece.rgba[3] == 255;
    } else if (page < 0) {
        const SpriteAtlas::Cover cover = sprites_.coverage(piece.uv);
        if (cover == SpriteAtlas::Cover::Clear) return;  // blends to nothing
        piece.opaque = cover == SpriteAtlas::Cover::Opaque && piece.rgba[3] == 255;
        // An opaque part of one colour (a button's face) is that colour times the tint,
        // rounded as the shader's product is: drawn flat, it reads no texture.
        std::array<std::uint8_t, 4> texel{};
        if (piece.opaque && sprites_.uniform(piece.uv, texel)) {
            for (int i = 0; i < 4; ++i)
                piece.rgba[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
                    (piece.rgba[static_cast<std::size_t>(i)] * texel[static_cast<std::size_t>(i)] + 127) /
                    255);
            piece.flat = true;
            piece.uv = {sprites_.white().x, sprites_.white().y, 0, 0};
        }
    }
    pieces_.push_back(piece);
}

void UiRenderer::addTriangle(const Vec2 (&p)[3], const Vec2 (&uv)[3], const Color& c) {
    UiPiece piece;
    piece.rgba = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    piece.firstShape = static_cast<int>(shapes_.size());
    piece.shapeCount = 3;
    Vec2 lo = p[0], hi = p[0];
    for (int i = 0; i < 3; ++i) {
        shapes_.push_back(
            {p[i].x, p[i].y, {piece.rgba[0], piece.rgba[1], piece.rgba[2], piece.rgba[3]}, uv[i].x, uv[i].y});
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    piece.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    pieces_.push_back(piece);
}

void UiRenderer::addQuad(const Rect& r, const Color& c) {
    if (!(r.width > 0) || !(r.height > 0) || !(c.a > 0)) return;
    addVertices(r, c, nullptr, -1);
}

// The sprite stretched over `rect`, drawn only where it lies inside `cut` (a fill that
// cuts across). A sliced sprite keeps its border at its own size in canvas units
// (`scale` pixels each), shrunk evenly when the rect is smaller than both margins; the
// cut then lays the sprite out over the cut rect itself, so a part-filled bar keeps its
// rounded ends.
void UiRenderer::addSprite(const SpriteAtlas::Entry& sprite, const Rect& rect, const Color& color,
                           float scale, bool sliced, const Rect& cut) {
    const Rect& uv = sprite.uv;
    if (!sliced) {
        // The part of the sprite under the cut.
        const float x0 = std::max(rect.x, cut.x), x1 = std::min(rect.x + rect.width, cut.x + cut.width);
        const float y0 = std::max(rect.y, cut.y), y1 = std::min(rect.y + rect.height, cut.y + cut.height);
        if (!(x1 > x0) || !(y1 > y0)) return;
        const float u0 = lerpStops(x0, rect.x, rect.x + rect.width, uv.x, uv.x + uv.width);
        const float u1 = lerpStops(x1, rect.x, rect.x + rect.width, uv.x, uv.x + uv.width);
        // v runs from the top: the rect's top edge is the sprite's first row.
        const float vTop = lerpStops(y1, rect.y + rect.height, rect.y, uv.y, uv.y + uv.height);
        const float vBottom = lerpStops(y0, rect.y + rect.height, rect.y, uv.y, uv.y + uv.height);
        const Rect part{u0, vTop, u1 - u0, vBottom - vTop};
        addVertices({x0, y0, x1 - x0, y1 - y0}, color, &part, -1);
        return;
    }
    const Rect r = cut;
    if (!(r.width > 0) || !(r.height > 0)) return;
    const art::SpriteBorder& b = sprite.border;
    float left = b.left * scale, right = b.right * scale, bottom = b.bottom * scale, top = b.top * scale;
    if (left + right > r.width) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const float du = uv.width / sprite.pixels.x, dv = uv.height / sprite.pixels.y;
    const float us[4] = {uv.x, uv.x + b.left * du, uv.x + uv.width - b.right * du, uv.x + uv.width};
    // From the top row down: the screen's top stop is the sprite's first row.
    const float vs[4] = {uv.y + uv.height, uv.y + uv.height - b.bottom * dv, uv.y + b.top * dv, uv.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (!(piece.width > 0) || !(piece.height > 0)) continue;
            const Rect part{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            addVertices(piece, color, &part, -1);
        }
}

// A fill swept clockwise from the top about the rect's centre, as a fan of triangles
// reaching the rect's edge; the sprite (or flat colour) maps straight onto the rect.
void UiRenderer::addRadial(const SpriteAtlas::Entry* sprite, const Rect& rect, const Color& color,
                           float fill) {
    if (!(fill > 0)) return;
    const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const Vec2 half{rect.width / 2, rect.height / 2};
    auto edgePoint = [&](float angle) {
        // Clockwise from the top: x = sin, y = cos; pushed out onto the square's edge.
        const Vec2 d{std::sin(angle), std::cos(angle)};
        const float reach = 1 / std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * reach * half;
    };
    auto uvOf = [&](Vec2 p) {
        if (!sprite) return sprites_.white();
        const Rect& uv = sprite->uv;
        return Vec2{lerpStops(p.x, rect.x, rect.x + rect.width, uv.x, uv.x + uv.width),
                    lerpStops(p.y, rect.y + rect.height, rect.y, uv.y, uv.y + uv.height)};
    };
    const float full = 2 * std::numbers::pi_v<float> * std::min(fill, 1.0f);
    // Steps of at most an eighth of a turn, breaking at every corner (odd eighths).
    const float eighth = std::numbers::pi_v<float> / 4;
    float from = 0;
    while (from < full) {
        const float next = std::min(full, (std::floor(from / eighth + 1e-4f) + 1) * eighth);
        const Vec2 a = edgePoint(from), b = edgePoint(next);
        addTriangle({centre, b, a}, {uvOf(centre), uvOf(b), uvOf(a)}, color);
        from = next;
    }
}

void UiRenderer::noteSprite(const std::string& name) {
    if (std::find(unknownSprites_.begin(), unknownSprites_.end(), name) != unknownSprites_.end()) return;
    unknownSprites_.push_back(name);
    if (runtime_)
        runtime_->log().log("Interface: no drawing for sprite \"" + name +
                            "\"; it is drawn as a plain panel");
}

void UiRenderer::addImage(const Image& image, const Rect& whole, float scale) {
    Color color = image.color;
    for (const Selectable* s : image.gameObject().getComponents<Selectable>())
        if (s->enabled()) {
            color = times(color, s->stateColor());
            break;
        }
    if (!(color.a > 0)) return;
    const SpriteAtlas::Entry* sprite = nullptr;
    if (!image.sprite.empty()) {
        bool known = false;
        sprite = &sprites_.entry(image.sprite, known);
        if (!known) noteSprite(image.sprite);
    }
    // A picture drawn whole keeps its shape, as large as fits and centred; a sprite made
    // to stretch (a border) and a flat quad fill the rect.
    const Rect rect = sprite && !sprite->border.any() ? fitted(whole, sprite->pixels) : whole;
    const float fill = image.fillAmount();
    if (image.fillMethod == ImageFillMethod::Radial360) {
        if (fill >= 1 && sprite)
            addSprite(*sprite, rect, color, scale, sprite->border.any(), rect);
        else
            addRadial(sprite, rect, color, fill);
        return;
    }
    Rect cut = rect;
    const bool fromFar = image.fillOrigin == 1;
    if (image.fillMethod == ImageFillMethod::Vertical) {
        cut.height *= fill;
        if (fromFar) cut.y = rect.y + rect.height - cut.height;
    } else {
        cut.width *= fill;
        if (fromFar) cut.x = rect.x + rect.width - cut.width;
    }
    if (!sprite) {
        addQuad(cut, color);
        return;
    }
    addSprite(*sprite, rect, color, scale, sprite->border.any(), cut);
}

// A slider drawn on its track (the Image on its object): the filled part up to its value
// and the handle there, kept inside the track so that what is drawn is what takes a tap.
void UiRenderer::addSliderParts(const Slider& slider, const Rect& track, float scale) {
    const float value = slider.normalizedValue();
    const Color tint = slider.stateColor();
    const float inset = std::min(track.height * 0.2f, 6 * scale);
    const Rect inner{track.x + inset, track.y + inset, track.width - 2 * inset, track.height - 2 * inset};
    bool known = false;
    Rect filled = inner;
    filled.width *= value;
    addSprite(sprites_.entry("ui/bar_fill", known), inner, times({0.95f, 0.77f, 0.35f, 1}, tint), scale, true,
              filled);
    const float side = track.height;
    const float centre =
        std::clamp(inner.x + inner.width * value, track.x + side / 2, track.x + track.width - side / 2);
    const Rect handle{centre - side / 2, track.y, side, side};
    addSprite(sprites_.entry("ui/knob", known), handle, tint, scale, false, handle);
}

void UiRenderer::addTextWidget(const Text& widget, const Rect& box, float scale, text::TextEngine& engine,
                               const std::string& language) {
    if (widget.text.empty() || !(widget.color.a > 0)) return;
    addGlyphs(cachedLayout(widget, engine, language, box, scale), scale, engine);
}

void UiRenderer::addGlyphs(const text::TextLayout& layout, float scale, text::TextEngine& engine) {
    if (pagesOf_ != &engine) {
        for (const PageTexture& page : pages_) device_.destroy(page.texture);
        pages_.clear();
        pagesOf_ = &engine;
    }
    // A glyph's uv is a fraction of its page; the page sits below the sprites in the
    // texture its run draws from (pageTexture).
    const auto& pages = engine.atlas().pages();
    const float below = static_cast<float>(sprites_.height());
    for (const text::GlyphQuad& quad : layout.quads) {
        if (quad.page < 0 || static_cast<std::size_t>(quad.page) >= pages.size()) continue;
        const art::TextureData& page = pages[static_cast<std::size_t>(quad.page)].texture;
        const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
        const Rect& p = quad.position;
        const Rect uv{quad.uv.x * w, below + quad.uv.y * h, quad.uv.width * w, quad.uv.height * h};
        addVertices({p.x * scale, p.y * scale, p.width * scale, p.height * scale}, quad.color, &uv,
                    quad.page);
    }
}

// What the player typed into an input field, on the field's own Image: one line from the
// left, in dark ink, with a blinking caret after it while it is edited.
void UiRenderer::addFieldText(const InputField& field, float scale, text::TextEngine& engine,
                              const std::string& language) {
    const auto* rt = field.gameObject().getComponent<RectTransform>();
    const std::optional<Rect> rect = rt ? rt->canvasRect() : std::nullopt;
    if (!rect) return;
    const float pad = std::min(16.0f, rect->height * 0.25f);
    const Rect box{rect->x + pad, rect->y, std::max(rect->width - 2 * pad, 1.0f), rect->height};
    text::TextStyle style;
    style.maxSize = std::max(1, static_cast<int>(rect->height * 0.6f));
    style.fontSize = style.maxSize;
    style.minSize = std::min(10, style.maxSize);
    style.bestFit = true;
    style.horizontal = text::HAlign::Left;
    style.vertical = text::VAlign::Middle;
    style.color = {0.1f, 0.1f, 0.12f, 1};
    style.language = language;
    const std::string typed = field.shownText();
    float end = box.x;
    if (!typed.empty()) {
        const text::TextLayout layout = engine.layout(typed, style, box, scale);
        addGlyphs(layout, scale, engine);
        for (const text::GlyphQuad& quad : layout.quads)
            end = std::max(end, quad.position.x + quad.position.width);
    }
    if (field.caretShown()) {
        const float h = rect->height * 0.6f;
        addQuad({(end + 2) * scale, (rect->y + (rect->height - h) / 2) * scale, 2 * scale, h * scale},
                style.color);
    }
}

// The pieces added since `from` turned by `radians` (counter-clockwise) about `pivot`, as
// triangles: a turned widget and everything on it.
void UiRenderer::turnPieces(std::size_t from, Vec2 pivot, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    std::vector<UiVertex> corners;
    for (std::size_t i = from; i < pieces_.size(); ++i) {
        UiPiece& piece = pieces_[i];
        corners.clear();
        pieceVertices(piece, shapes_, corners);
        Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        piece.firstShape = static_cast<int>(shapes_.size());
        piece.shapeCount = static_cast<int>(corners.size());
        for (UiVertex v : corners) {
            const Vec2 d{v.x - pivot.x, v.y - pivot.y};
            v.x = pivot.x + d.x * c - d.y * s;
            v.y = pivot.y + d.x * s + d.y * c;
            lo = glm::min(lo, Vec2(v.x, v.y));
            hi = glm::max(hi, Vec2(v.x, v.y));
            shapes_.push_back(v);
        }
        piece.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        piece.opaque = false;
        piece.flat = false;
    }
}

void UiRenderer::addObject(const SceneObject& object, const RectLayout& layout, const Frame& frame) {
    if (!object.activeSelf()) return;
    // Turned in the screen's plane (the steering wheel shows its angle so): the object and
    // everything under it are drawn turned about its pivot. Rects and taps stay upright.
    const Vec3 across = object.transform().localRotation() * Vec3(1, 0, 0);
    const float turn = std::atan2(across.y, across.x);
    const std::size_t firstPiece = pieces_.size();
    const float scale = frame.scale;
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            if (std::optional<Rect> rect = layout.screenRect()) {
                drawn_.push_back({&object, *rect});
                addImage(*image, *rect, scale);
                if (const auto* slider = object.getComponent<Slider>(); slider && slider->enabled())
                    addSliderParts(*slider, *rect, scale);
                if (const auto* field = object.getComponent<InputField>();
                    field && field->enabled() && frame.engine)
                    addFieldText(*field, scale, *frame.engine, frame.language);
            }
        } else if (const auto* label = dynamic_cast<const Text*>(component.get()); label && frame.engine) {
            if (const std::optional<Rect> box = layout.canvasRect())
                addTextWidget(*label, *box, scale, *frame.engine, frame.language);
        }
    }
    if (&object == frame.framed) {
        if (const std::optional<Rect> rect = layout.screenRect()) {
            const float out = kFrameOutset * scale;
            bool known = false;
            const Rect around{rect->x - out, rect->y - out, rect->width + 2 * out, rect->height + 2 * out};
            addSprite(sprites_.entry("ui/selection", known), around, kFrameColor, scale, true, around);
        }
    }
    for (const auto& child : object.children()) addObject(*child, layout.below(*child), frame);
    if (std::abs(turn) > 1e-5f && pieces_.size() > firstPiece)
        if (const std::optional<Vec2> pivot = layout.screenPivot()) turnPieces(firstPiece, *pivot, turn);
}

void UiRenderer::addCanvases(Runtime& runtime) {
    runtime_ = &runtime;
    drawn_.clear();
    TextSystem& texts = runtime.service<TextSystem>();
    const EventSystem& events = runtime.service<EventSystem>();
    Frame frame;
    frame.engine = texts.engine();
    frame.language = texts.language();
    frame.selected = events.currentSelectedGameObject().get();
    frame.framed = events.selectionShown() ? frame.selected : nullptr;
    for (SceneObject* object : canvasesInDrawOrder(runtime)) {
        // A canvas switched off hides everything on it, as it stops its clicks.
        const Canvas* canvas = object->getComponent<Canvas>();
        if (!object->activeInHierarchy() || !canvas || !canvas->isActiveAndEnabled()) continue;
        frame.scale = canvas->scaleFactor();
        addObject(*object, RectLayout(*canvas), frame);
    }
}

// The sprites with glyph page `page` below them, one texture, so that a run of sprites,
// flat quads and text draws from one sampler; remade whenever the page gained glyphs.
const UiRenderer::PageTexture& UiRenderer::pageTexture(int page) {
    if (page < 0 || !pagesOf_) return sprites_only_;
    const auto& atlasPages = pagesOf_->atlas().pages();
    if (static_cast<std::size_t>(page) >= atlasPages.size()) return sprites_only_;
    if (pages_.size() <= static_cast<std::size_t>(page)) pages_.resize(static_cast<std::size_t>(page) + 1);
    PageTexture& made = pages_[static_cast<std::size_t>(page)];
    const text::AtlasPage& source = atlasPages[static_cast<std::size_t>(page)];
    if (made.texture == gpu::Texture{} || made.version != source.version) {
        device_.destroy(made.texture);
        const int width = std::max(sprites_.width(), source.texture.width);
        const int height = sprites_.height() + source.texture.height;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                       0);
        auto copyRows = [&](const std::vector<std::uint8_t>& from, int fromWidth, int rows, int top) {
            for (int y = 0; y < rows; ++y)
                std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(y) * fromWidth * 4, fromWidth * 4,
                            rgba.begin() + static_cast<std::ptrdiff_t>(top + y) * width * 4);
        };
        copyRows(sprites_.pixels(), sprites_.width(), sprites_.height(), 0);
        copyRows(source.texture.rgba, source.texture.width, source.texture.height, sprites_.height());
        made.texture = device_.makeTexture(width, height, gpu::TextureFormat::Rgba8, gpu::Filter::Linear,
                                           rgba.data(), "interface atlas");
        made.version = source.version;
        made.size = {static_cast<float>(width), static_cast<float>(height)};
    }
    return made;
}

void UiRenderer::addText(float x, float y, const std::string& text, const Color& color, float scale) {
    // The font's own quads: four corners of 16 bytes each, y down from the top.
    fontQuads_.resize(64 * 1024);
    std::vector<char>& buffer = fontQuads_;
    std::string printable = text;
    for (char& ch : printable)
        if (ch < 32 || ch > 126) ch = '?';
    const int quads =
        stb_easy_font_print(0, 0, printable.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    const float* data = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const float* p = data + q * 16;  // 4 vertices of (x, y, z, colour)
        const float left = x + p[0] * scale, top = y + p[1] * scale;
        const float right = x + p[8] * scale, bottom = y + p[9] * scale;
        addQuad({left, static_cast<float>(screenHeight_) - bottom, right - left, bottom - top}, color);
    }
}

void UiRenderer::begin(int height) {
    screenHeight_ = height;
}

void UiRenderer::flush(int width, int height) {
    // The same pieces as the frame before (a still window): its vertices are already
    // on the GPU, and only the drawing is done again.
    if (pieces_ != lastPieces_ || shapes_ != lastShapes_) {
        batchInterface(pieces_, shapes_, vertices_, batches_);
        if (!vertices_.empty()) device_.updateBuffer(buffer_, std::as_bytes(std::span(vertices_)));
        lastPieces_.swap(pieces_);
        lastShapes_.swap(shapes_);
    }
    pieces_.clear();
    shapes_.clear();
    if (batches_.empty()) return;
    device_.beginPass({}, width, height, nullptr, false);
    for (const UiBatch& batch : batches_) {
        device_.applyPipeline(pipelines_[batch.flat ? 1 : 0][batch.blend ? 1 : 0]);
        device_.setUniform("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
        gpu::Bindings b;
        b.vertex[0] = buffer_;
        if (!batch.flat) {
            const PageTexture& texture = pageTexture(batch.page);
            b.textures[0] = texture.texture;
            device_.setUniform("uAtlas", 0);
            device_.setUniform("uAtlasSize", texture.size);
        }
        device_.applyBindings(b);
        device_.drawArrays(batch.firstVertex, batch.vertexCount);
    }
}

}  // namespace kerbside

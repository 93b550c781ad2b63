#include "engine/render/gl/ui_renderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/runtime.h"
#include "engine/render/gl/shaders.h"
#include "engine/scene/scene_manager.h"
#include "engine/text/text_engine.h"
#include "engine/text/text_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_screen.h"

#include <stb_easy_font.h>

namespace kerbside {

namespace {
std::uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

UiRenderer::UiRenderer(gpu::Device& device) : device_(device) {
    using namespace gpu;
    shader_ = device_.makeShader(shaders::kInterfaceVertex, shaders::kInterfaceFragment, "interface");
    PipelineDesc desc;
    desc.shader = shader_;
    desc.layout.attrs = {{0, AttrFormat::Float2, offsetof(Vertex, x), 0},
                         {1, AttrFormat::UByte4Norm, offsetof(Vertex, color), 0},
                         {2, AttrFormat::Float2, offsetof(Vertex, u), 0}};
    desc.layout.strides[0] = sizeof(Vertex);
    desc.blend = Blend::Alpha;
    desc.cull = Cull::None;
    desc.depthCompare = Compare::Always;
    desc.depthWrite = false;
    pipeline_ = device_.makePipeline(desc, "interface");
    buffer_ = device_.makeBuffer(BufferKind::Vertex, Usage::Stream, {}, "interface");
    // Bound while a run needs no atlas page, so the sampler always has a texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    blank_ = device_.makeTexture(1, 1, TextureFormat::Rgba8, Filter::Nearest, white, "interface blank");
}

UiRenderer::~UiRenderer() {
    for (const PageTexture& page : pages_) device_.destroy(page.texture);
    device_.destroy(blank_);
    device_.destroy(pipeline_);
    device_.destroy(shader_);
    device_.destroy(buffer_);
}

void UiRenderer::addVertices(const Rect& r, const Color& c, const Rect* uv, int page) {
    if (runs_.empty() || (page >= 0 && runs_.back().page >= 0 && runs_.back().page != page))
        runs_.push_back({static_cast<int>(vertices_.size()), page});
    else if (page >= 0)
        runs_.back().page = page;
    // Corners from the bottom-left, counter-clockwise; a glyph's uv rows run from the top.
    const float xs[4] = {r.x, r.x + r.width, r.x + r.width, r.x};
    const float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    const float us[4] = {uv ? uv->x : -1, uv ? uv->x + uv->width : -1, uv ? uv->x + uv->width : -1,
                         uv ? uv->x : -1};
    const float vs[4] = {uv ? uv->y + uv->height : -1, uv ? uv->y + uv->height : -1, uv ? uv->y : -1,
                         uv ? uv->y : -1};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex out{xs[i], ys[i], {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}, us[i], vs[i]};
        vertices_.push_back(out);
    }
}

void UiRenderer::addQuad(const Rect& r, const Color& c) {
    if (!(r.width > 0) || !(r.height > 0) || !(c.a > 0)) return;
    addVertices(r, c, nullptr, -1);
}

void UiRenderer::addTextWidget(const Text& widget, float scale, text::TextEngine& engine,
                               const std::string& language) {
    if (widget.text.empty() || !(widget.color.a > 0)) return;
    const std::optional<text::TextLayout> layout = layoutText(widget, engine, language, scale);
    if (!layout) return;
    if (pagesOf_ != &engine) {
        for (const PageTexture& page : pages_) device_.destroy(page.texture);
        pages_.clear();
        pagesOf_ = &engine;
    }
    for (const text::GlyphQuad& quad : layout->quads) {
        const Rect& p = quad.position;
        addVertices({p.x * scale, p.y * scale, p.width * scale, p.height * scale}, quad.color, &quad.uv,
                    quad.page);
    }
}

void UiRenderer::addObject(const SceneObject& object, text::TextEngine* engine, const std::string& language) {
    if (!object.activeSelf()) return;
    // A canvas switched off hides everything on it, as it stops its clicks.
    const auto* layout = object.getComponent<RectTransform>();
    const Canvas* canvas = layout ? layout->canvas() : nullptr;
    if (canvas && canvas->isActiveAndEnabled()) {
        for (const auto& component : object.components()) {
            if (!component->isActiveAndEnabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                if (std::optional<Rect> rect = image->screenRect()) {
                    rect->width *= image->fillAmount();
                    addQuad(*rect, image->color);
                }
            } else if (const auto* label = dynamic_cast<const Text*>(component.get()); label && engine) {
                addTextWidget(*label, canvas->scaleFactor(), *engine, language);
            }
        }
    }
    for (const auto& child : object.children()) addObject(*child, engine, language);
}

void UiRenderer::addCanvases(Runtime& runtime) {
    TextSystem& texts = runtime.service<TextSystem>();
    text::TextEngine* engine = texts.engine();
    for (SceneObject* canvas : canvasesInDrawOrder(runtime))
        if (canvas->activeInHierarchy()) addObject(*canvas, engine, texts.language());
}

gpu::Texture UiRenderer::pageTexture(int page) {
    if (page < 0 || !pagesOf_) return blank_;
    const auto& atlasPages = pagesOf_->atlas().pages();
    if (static_cast<std::size_t>(page) >= atlasPages.size()) return blank_;
    if (pages_.size() <= static_cast<std::size_t>(page)) pages_.resize(static_cast<std::size_t>(page) + 1);
    PageTexture& made = pages_[static_cast<std::size_t>(page)];
    const text::AtlasPage& source = atlasPages[static_cast<std::size_t>(page)];
    // A page only gains glyphs; it is sent again whenever it did.
    if (made.texture == gpu::Texture{} || made.version != source.version) {
        device_.destroy(made.texture);
        made.texture =
            device_.makeTexture(source.texture.width, source.texture.height, gpu::TextureFormat::Rgba8,
                                gpu::Filter::Linear, source.texture.rgba.data(), "glyph atlas");
        made.version = source.version;
    }
    return made.texture;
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
    if (vertices_.empty()) return;
    device_.updateBuffer(buffer_, std::as_bytes(std::span(vertices_)));
    device_.beginPass({}, width, height, nullptr, false);
    device_.applyPipeline(pipeline_);
    device_.setUniform("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
    device_.setUniform("uAtlas", 0);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const int end = i + 1 < runs_.size() ? runs_[i + 1].firstVertex : static_cast<int>(vertices_.size());
        gpu::Bindings b;
        b.vertex[0] = buffer_;
        b.textures[0] = pageTexture(runs_[i].page);
        device_.applyBindings(b);
        device_.drawArrays(runs_[i].firstVertex, end - runs_[i].firstVertex);
    }
    vertices_.clear();
    runs_.clear();
}

}  // namespace kerbside

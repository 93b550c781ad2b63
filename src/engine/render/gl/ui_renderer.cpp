#include "engine/render/gl/ui_renderer.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/gl/shaders.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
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
    shader_ = device_.makeShader(shaders::kFlatVertex, shaders::kFlatFragment, "interface");
    PipelineDesc desc;
    desc.shader = shader_;
    desc.layout.attrs = {{0, AttrFormat::Float2, 0, 0}, {1, AttrFormat::UByte4Norm, 8, 0}};
    desc.layout.strides[0] = sizeof(Vertex);
    desc.blend = Blend::Alpha;
    desc.cull = Cull::None;
    desc.depthCompare = Compare::Always;
    desc.depthWrite = false;
    pipeline_ = device_.makePipeline(desc, "interface");
    buffer_ = device_.makeBuffer(BufferKind::Vertex, Usage::Stream, {}, "interface");
}

UiRenderer::~UiRenderer() {
    device_.destroy(pipeline_);
    device_.destroy(shader_);
    device_.destroy(buffer_);
}

void UiRenderer::addQuad(const Rect& r, const Color& c) {
    if (!(r.width > 0) || !(r.height > 0) || !(c.a > 0)) return;
    const Vertex v[4] = {{r.x, r.y, {}}, {r.x + r.width, r.y, {}}, {r.x + r.width, r.y + r.height, {}},
                         {r.x, r.y + r.height, {}}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        Vertex out = v[i];
        out.color[0] = toByte(c.r);
        out.color[1] = toByte(c.g);
        out.color[2] = toByte(c.b);
        out.color[3] = toByte(c.a);
        vertices_.push_back(out);
    }
}

void UiRenderer::addObject(const SceneObject& object) {
    if (!object.activeSelf()) return;
    for (const auto& component : object.components()) {
        const auto* image = dynamic_cast<const Image*>(component.get());
        if (!image || !image->isActiveAndEnabled()) continue;
        // A canvas switched off hides everything on it, as it stops its clicks.
        const auto* layout = object.getComponent<RectTransform>();
        const Canvas* canvas = layout ? layout->canvas() : nullptr;
        if (!canvas || !canvas->isActiveAndEnabled()) continue;
        if (std::optional<Rect> rect = image->screenRect()) {
            rect->width *= image->fillAmount();
            addQuad(*rect, image->color);
        }
    }
    for (const auto& child : object.children()) addObject(*child);
}

void UiRenderer::addCanvases(Runtime& runtime) {
    runtime.scenes().forEachLoaded([&](Scene& scene) {
        for (const auto& root : scene.roots()) addObject(*root);
    });
}

void UiRenderer::addText(float x, float y, const std::string& text, const Color& color, float scale) {
    // The font's own quads: four corners of 16 bytes each, y down from the top.
    fontQuads_.resize(64 * 1024);
    std::vector<char>& buffer = fontQuads_;
    std::string printable = text;
    for (char& ch : printable)
        if (ch < 32 || ch > 126) ch = '?';
    const int quads = stb_easy_font_print(0, 0, printable.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size()));
    const float* data = reinterpret_cast<const float*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        const float* p = data + q * 16;  // 4 vertices of (x, y, z, colour)
        const float left = x + p[0] * scale, top = y + p[1] * scale;
        const float right = x + p[8] * scale, bottom = y + p[9] * scale;
        addQuad({left, static_cast<float>(screenHeight_) - bottom, right - left, bottom - top}, color);
    }
}

void UiRenderer::begin(int height) { screenHeight_ = height; }

void UiRenderer::flush(int width, int height) {
    if (vertices_.empty()) return;
    device_.updateBuffer(buffer_, std::as_bytes(std::span(vertices_)));
    device_.beginPass({}, width, height, nullptr, false);
    device_.applyPipeline(pipeline_);
    device_.setUniform("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
    gpu::Bindings b;
    b.vertex[0] = buffer_;
    device_.applyBindings(b);
    device_.drawArrays(0, static_cast<int>(vertices_.size()));
    vertices_.clear();
}

}  // namespace kerbside

#pragma once
// Gpu: the one place the game talks to OpenGL. It speaks the subset that desktop GL 3.3
// core, OpenGL ES 3.0 and WebGL 2 share, so another platform needs a new window, never a
// new renderer. Resources are small handles (an index and a generation): a handle to a
// destroyed resource reads as invalid and every call given one logs once and does
// nothing, as a destroyed object reads as null in the rest of the engine. Render state
// (blending, depth, culling) is baked into pipelines; a frame is passes that apply a
// pipeline, apply bindings and draw. No GL type or call is visible outside gpu.cpp.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside {
class Log;
}

namespace kerbside::gpu {

template <class Tag>
struct Id {
    std::uint32_t index = 0;  // 0 is never a live slot
    std::uint32_t generation = 0;
    bool valid() const { return index != 0; }
    friend bool operator==(const Id&, const Id&) = default;
};
using Buffer = Id<struct BufferTag>;
using Texture = Id<struct TextureTag>;
using Shader = Id<struct ShaderTag>;
using Pipeline = Id<struct PipelineTag>;
using Target = Id<struct TargetTag>;

enum class BufferKind { Vertex, Index };
enum class Usage { Static, Stream };
enum class TextureFormat { Rgba8, Depth };
enum class Filter { Nearest, Linear };
enum class Blend { Opaque, Alpha };
enum class Cull { None, Back, Front };
enum class Compare { Less, LessEqual, Always };
enum class Primitive { Triangles, Lines };

// Per-vertex or per-instance attributes, as the shader's `layout(location = n)` reads them.
enum class AttrFormat { Float2, Float3, Float4, UByte4Norm };
struct VertexAttr {
    int location = 0;
    AttrFormat format = AttrFormat::Float3;
    int offset = 0;
    int bufferSlot = 0;  // which of the bound vertex buffers
};
struct VertexLayout {
    std::vector<VertexAttr> attrs;
    int strides[2] = {0, 0};
    bool perInstance[2] = {false, false};
};

struct PipelineDesc {
    Shader shader;
    VertexLayout layout;
    Primitive primitive = Primitive::Triangles;
    Blend blend = Blend::Opaque;
    Cull cull = Cull::Back;
    Compare depthCompare = Compare::LessEqual;
    bool depthWrite = true;
    // Slope-scaled depth bias (the shadow pass).
    float depthBiasSlope = 0;
    float depthBiasConstant = 0;
};

struct Bindings {
    Buffer vertex[2];
    // Bytes into each vertex buffer where its data starts (instances of one group in a
    // buffer shared by the frame: OpenGL ES 3.0 has no base instance).
    std::uint32_t vertexOffsets[2] = {0, 0};
    Buffer index;
    Texture textures[2];  // texture units 0 and 1
};

// What a frame drew, for the overlay and the measurements.
struct FrameCounters {
    int drawCalls = 0;
    std::int64_t triangles = 0;
    int lines = 0;
};

class Device {
  public:
    // Uses the GL context current on this thread. `es` picks the shader dialect: GLSL ES
    // 3.00 for OpenGL ES and WebGL 2, GLSL 3.30 core for desktop GL.
    Device(Log& log, bool es);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    bool es() const { return es_; }
    // The version line and precision for shader sources: one source serves both dialects.
    std::string shaderPrelude() const;

    Buffer makeBuffer(BufferKind kind, Usage usage, std::span<const std::byte> data, const char* label);
    // Replaces a buffer's contents (a stream buffer grows as needed).
    void updateBuffer(Buffer buffer, std::span<const std::byte> data);
    Texture makeTexture(int width, int height, TextureFormat format, Filter filter, const std::uint8_t* rgba,
                        const char* label);
    // Compiles and links; on failure logs the GL compiler's words with `label` and
    // returns an invalid handle.
    Shader makeShader(const std::string& vertexSource, const std::string& fragmentSource, const char* label);
    Pipeline makePipeline(const PipelineDesc& desc, const char* label);
    // A framebuffer with a colour texture (when colour is true) and a depth texture.
    Target makeTarget(int width, int height, bool colour, const char* label);
    Texture targetColour(Target target) const;
    Texture targetDepth(Target target) const;

    void destroy(Buffer b);
    void destroy(Texture t);
    void destroy(Shader s);
    void destroy(Pipeline p);
    void destroy(Target t);

    // Where "the window" is drawn: an offscreen target for pictures taken without a
    // visible window (invalid: the window's own framebuffer).
    void setWindowTarget(Target target) { windowTarget_ = target; }
    // A pass draws into a target (invalid: the window) of that size, cleared first.
    void beginPass(Target target, int width, int height, const Color* clearColour, bool clearDepth);
    void applyPipeline(Pipeline pipeline);
    void applyBindings(const Bindings& bindings);
    // Uniforms of the applied pipeline's shader, by name (locations are looked up once
    // per shader and kept).
    void setUniform(const char* name, float v);
    void setUniform(const char* name, const Vec2& v);
    void setUniform(const char* name, const Vec3& v);
    void setUniform(const char* name, const Vec4& v);
    void setUniform(const char* name, const glm::mat4& m);
    void setUniform(const char* name, int v);
    void draw(int firstIndex, int indexCount, int instances);
    void drawArrays(int firstVertex, int vertexCount);
    // Copies a target's colour onto the window, scaled (the render-scale upscale).
    void blitToWindow(Target target, int srcW, int srcH, int dstW, int dstH);
    // The window's pixels, RGBA, rows from the top.
    std::vector<std::uint8_t> readWindow(int width, int height);

    const FrameCounters& counters() const { return counters_; }
    void resetCounters() { counters_ = {}; }
    // Resources alive now, for the leak soak.
    int liveResources() const;

  private:
    struct Impl;
    Impl* impl_;
    Log& log_;
    bool es_;
    FrameCounters counters_;
    Target windowTarget_;
};

}  // namespace kerbside::gpu

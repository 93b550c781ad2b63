/*
 * Wraps OpenGL objects behind small handles and draws with them. Each kind of object lives in a
 * Pool, whose generation numbers let a handle to a destroyed object be recognised instead of
 * reaching its successor. A frame goes through beginPass, applyPipeline, applyBindings, setUniform
 * and then draw or drawArrays, in that order, because each step relies on GL state set by the one
 * before. The Impl remembers the current pipeline, its shader and the bound buffers; filling a
 * buffer clears the current pipeline, after which uniforms and draws do nothing until
 * applyPipeline runs again.
 */
#include "engine/render/gl/gpu.h"

#include "engine/render/gl/gl_api.h"

#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/log.h"

namespace kerbside::gpu {

namespace {

// A pool of slots; slot 0 is never used, so a zero handle is always invalid.
template <class Item>
struct Pool {
    // The generation starts at 1 and goes up on each removal. A handle fits only while its number
    // equals the slot's and the slot is live.
    struct Slot {
        Item item{};
        std::uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free;

    // Reuses the slot freed last, or appends one. Appending may move the whole vector, so a
    // pointer from get holds only until the next add to the same pool.
    template <class H>
    H add(Item item) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[index];
        s.item = std::move(item);
        s.live = true;
        return H{index, s.generation};
    }
    // Gives null for the zero handle, an index out of range, a freed slot or an older generation.
    // After handle {3, 1} is removed, slot 3 may come back as {3, 2}, and {3, 1} still finds
    // nothing.
    template <class H>
    Item* get(H h) {
        if (h.index == 0 || h.index >= slots.size()) return nullptr;
        Slot& s = slots[h.index];
        return s.live && s.generation == h.generation ? &s.item : nullptr;
    }
    // Frees only the slot. The GL object inside must be deleted first, while get still returns the
    // item.
    template <class H>
    bool remove(H h) {
        if (!get(h)) return false;
        Slot& s = slots[h.index];
        s.live = false;
        ++s.generation;
        free.push_back(h.index);
        return true;
    }
    int live() const {
        int n = 0;
        for (const Slot& s : slots) n += s.live;
        return n;
    }
};

struct BufferItem {
    GLuint id = 0;
    GLenum target = GL_ARRAY_BUFFER;
    GLenum usage = GL_STATIC_DRAW;
    // Bytes of storage last allocated in GL, which may be more than the latest update filled.
    std::size_t capacity = 0;
};
struct TextureItem {
    GLuint id = 0;
};
struct ShaderItem {
    GLuint program = 0;
    // Locations already asked for, by name, so that GL is queried once per name and program.
    std::unordered_map<std::string, GLint> uniforms;
};
struct PipelineItem {
    PipelineDesc desc;
    GLuint vao = 0;
};
// A target owns its textures: they sit in the texture pool like others but are destroyed together
// with it. Without a colour texture, colour stays an invalid handle.
struct TargetItem {
    GLuint fbo = 0;
    Texture colour;
    Texture depth;
};

GLenum compareFunc(Compare c) {
    switch (c) {
        case Compare::Less:
            return GL_LESS;
        case Compare::LessEqual:
            return GL_LEQUAL;
        case Compare::Always:
            return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

}  // namespace

struct Device::Impl {
    Pool<BufferItem> buffers;
    Pool<TextureItem> textures;
    Pool<ShaderItem> shaders;
    Pool<PipelineItem> pipelines;
    Pool<TargetItem> targets;
    // Both pointers lead into pool slots, so they are good only while those slots stay in place. A
    // null current means that no pipeline is applied, and uniforms, bindings and draws are then
    // skipped.
    PipelineItem* current = nullptr;
    ShaderItem* currentShader = nullptr;
    // What the current vertex array already holds; applyBindings compares against it to leave out
    // repeated work.
    Bindings bound;
    // Counts uses of dead handles for buffers, passes and pipelines together. Only the first is
    // logged, so a mistake repeated each frame does not flood the log.
    int reportedStale = 0;
};

Device::Device(Log& log, bool es) : impl_(new Impl), log_(log), es_(es) {
    glEnable(GL_DEPTH_TEST);
}

// Needs the GL context still current. The pools are walked directly, and since a target's textures
// are in the texture pool, each is deleted once, by that pool's loop.
Device::~Device() {
    for (auto& s : impl_->pipelines.slots)
        if (s.live) glDeleteVertexArrays(1, &s.item.vao);
    for (auto& s : impl_->targets.slots)
        if (s.live) glDeleteFramebuffers(1, &s.item.fbo);
    for (auto& s : impl_->buffers.slots)
        if (s.live) glDeleteBuffers(1, &s.item.id);
    for (auto& s : impl_->textures.slots)
        if (s.live) glDeleteTextures(1, &s.item.id);
    for (auto& s : impl_->shaders.slots)
        if (s.live) glDeleteProgram(s.item.program);
    delete impl_;
}

// GLSL wants #version before anything else, so shader sources must not carry one of their own. The
// ES text also sets precisions, because ES fragment shaders have no default for float, nor any
// stage for sampler2DShadow.
std::string Device::shaderPrelude() const {
    return es_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
               : "#version 330 core\n";
}

Buffer Device::makeBuffer(BufferKind kind, Usage usage, std::span<const std::byte> data, const char* label) {
    BufferItem item;
    item.target = kind == BufferKind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    item.usage = usage == Usage::Stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glGenBuffers(1, &item.id);
    if (!item.id) {
        log_.error(std::string("GPU: no buffer could be made for ") + label);
        return {};
    }
    // Index buffers are bound through a vertex array; keep none bound while filling.
    glBindVertexArray(0);
    // The vertex array was just unbound, so the pipeline no longer counts as applied; a caller
    // filling buffers within a pass must apply it again before drawing.
    impl_->current = nullptr;
    glBindBuffer(item.target, item.id);
    glBufferData(item.target, static_cast<GLsizeiptr>(data.size()), data.empty() ? nullptr : data.data(),
                 item.usage);
    item.capacity = data.size();
    return impl_->buffers.add<Buffer>(item);
}

// Replaces the contents from the start of the buffer. Storage grows when the data does not fit and
// never shrinks.
void Device::updateBuffer(Buffer buffer, std::span<const std::byte> data) {
    BufferItem* item = impl_->buffers.get(buffer);
    if (!item) {
        if (impl_->reportedStale++ == 0) log_.error("GPU: a buffer update named a buffer that is gone");
        return;
    }
    glBindVertexArray(0);
    impl_->current = nullptr;
    glBindBuffer(item->target, item->id);
    if (data.size() > item->capacity) {
        glBufferData(item->target, static_cast<GLsizeiptr>(data.size()), data.data(), item->usage);
        item->capacity = data.size();
    } else {
        // Orphan the old storage so the driver never waits on a draw still reading it.
        glBufferData(item->target, static_cast<GLsizeiptr>(item->capacity), nullptr, item->usage);
        glBufferSubData(item->target, 0, static_cast<GLsizeiptr>(data.size()), data.data());
    }
}

// Makes a texture with a single level. A depth texture ignores rgba; for a colour one, null leaves
// the contents undefined, which suits a render target. The new texture stays bound on the active
// unit, so bindings must be applied again before the next draw that samples that unit.
Texture Device::makeTexture(int width, int height, TextureFormat format, Filter filter,
                            const std::uint8_t* rgba, const char* label) {
    if (width <= 0 || height <= 0) {
        log_.error(std::string("GPU: texture ") + label + " has no size (" + std::to_string(width) + "x" +
                   std::to_string(height) + ")");
        return {};
    }
    TextureItem item;
    glGenTextures(1, &item.id);
    glBindTexture(GL_TEXTURE_2D, item.id);
    const GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    if (format == TextureFormat::Depth) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Comparison mode makes a sampler2DShadow lookup return the result of the depth test
        // rather than the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    // GL's default minifying filter expects mipmaps; without this setting a texture of one level
    // would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    // Colour textures repeat so that surfaces can tile them. Depth ones clamp, so a lookup past
    // the border does not wrap to the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S,
                    format == TextureFormat::Depth ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                    format == TextureFormat::Depth ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    return impl_->textures.add<Texture>(item);
}

namespace {
// Returns 0 on failure with the driver's message in error, cut at 2047 characters; on success
// error is left alone and the caller owns the shader.
GLuint compile(GLenum stage, const std::string& source, std::string& error) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(s, sizeof buffer - 1, nullptr, buffer);
        error = buffer;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Compiles both stages behind the prelude and links them. Each failure deletes what was made so
// far, logs the label with the driver's text and returns an invalid handle.
Shader Device::makeShader(const std::string& vertexSource, const std::string& fragmentSource,
                          const char* label) {
    std::string error;
    const GLuint vs = compile(GL_VERTEX_SHADER, shaderPrelude() + vertexSource, error);
    if (!vs) {
        log_.error(std::string("GPU: shader ") + label + ", vertex stage: " + error);
        return {};
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, shaderPrelude() + fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        log_.error(std::string("GPU: shader ") + label + ", fragment stage: " + error);
        return {};
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so the
    // program alone needs tracking from here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program, sizeof buffer - 1, nullptr, buffer);
        glDeleteProgram(program);
        log_.error(std::string("GPU: shader ") + label + " does not link: " + buffer);
        return {};
    }
    return impl_->shaders.add<Shader>(ShaderItem{program, {}});
}

// Copies the description and makes an empty vertex array, which applyBindings fills later. The
// shader is referred to, not owned: once it is destroyed, applyPipeline leaves this pipeline
// unapplied.
Pipeline Device::makePipeline(const PipelineDesc& desc, const char* label) {
    if (!impl_->shaders.get(desc.shader)) {
        log_.error(std::string("GPU: pipeline ") + label + " names a shader that is not there");
        return {};
    }
    PipelineItem item{desc, 0};
    glGenVertexArrays(1, &item.vao);
    return impl_->pipelines.add<Pipeline>(item);
}

// Depth is always made, colour only on request, as a shadow map needs none. The framebuffer
// binding ends at 0, so call beginPass again before drawing on.
Target Device::makeTarget(int width, int height, bool colour, const char* label) {
    TargetItem item;
    if (colour)
        item.colour = makeTexture(width, height, TextureFormat::Rgba8, Filter::Linear, nullptr, label);
    item.depth = makeTexture(width, height, TextureFormat::Depth, Filter::Linear, nullptr, label);
    // One of the two may have succeeded. Destroying an invalid handle does nothing, so both can be
    // passed without asking which.
    if ((colour && !item.colour.valid()) || !item.depth.valid()) {
        destroy(item.colour);
        destroy(item.depth);
        return {};
    }
    glGenFramebuffers(1, &item.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, item.fbo);
    if (colour)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               impl_->textures.get(item.colour)->id, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                           impl_->textures.get(item.depth)->id, 0);
    const GLenum none = GL_NONE;
    // A framebuffer draws to colour attachment 0 by default; with nothing attached there, colour
    // output is switched off.
    if (!colour) glDrawBuffers(1, &none);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log_.error(std::string("GPU: render target ") + label + " is incomplete (status " +
                   std::to_string(status) + ")");
        glDeleteFramebuffers(1, &item.fbo);
        destroy(item.colour);
        destroy(item.depth);
        return {};
    }
    return impl_->targets.add<Target>(item);
}

// The handle is still owned by the target and goes stale when the target is destroyed. An invalid
// one comes back for a dead target or one made without colour.
Texture Device::targetColour(Target target) const {
    const TargetItem* t = impl_->targets.get(target);
    return t ? t->colour : Texture{};
}
Texture Device::targetDepth(Target target) const {
    const TargetItem* t = impl_->targets.get(target);
    return t ? t->depth : Texture{};
}

void Device::destroy(Buffer b) {
    if (BufferItem* item = impl_->buffers.get(b)) {
        glDeleteBuffers(1, &item->id);
        impl_->buffers.remove(b);
    }
}
void Device::destroy(Texture t) {
    if (TextureItem* item = impl_->textures.get(t)) {
        glDeleteTextures(1, &item->id);
        impl_->textures.remove(t);
    }
}
void Device::destroy(Shader s) {
    if (ShaderItem* item = impl_->shaders.get(s)) {
        // Cleared before the slot is freed, so that location never reads the uniform cache of a
        // program that is gone.
        if (impl_->currentShader == item) impl_->currentShader = nullptr;
        glDeleteProgram(item->program);
        impl_->shaders.remove(s);
    }
}
void Device::destroy(Pipeline p) {
    if (PipelineItem* item = impl_->pipelines.get(p)) {
        if (impl_->current == item) impl_->current = nullptr;
        glDeleteVertexArrays(1, &item->vao);
        impl_->pipelines.remove(p);
    }
}
void Device::destroy(Target t) {
    if (TargetItem* item = impl_->targets.get(t)) {
        glDeleteFramebuffers(1, &item->fbo);
        // These calls change only the texture pool, so item, which points into the target pool,
        // stays valid until the remove below.
        destroy(item->colour);
        destroy(item->depth);
        impl_->targets.remove(t);
    }
}

// Starts drawing into target, or into the window target when the handle is invalid, or into
// framebuffer 0 when there is no window target either. A null clearColour keeps the old picture.
// The clear covers the whole framebuffer, not just the viewport given here.
void Device::beginPass(Target target, int width, int height, const Color* clearColour, bool clearDepth) {
    if (!target.valid()) target = windowTarget_;
    GLuint fbo = 0;
    if (target.valid()) {
        TargetItem* t = impl_->targets.get(target);
        if (!t) {
            if (impl_->reportedStale++ == 0) log_.error("GPU: a pass named a render target that is gone");
            return;
        }
        fbo = t->fbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    GLbitfield mask = 0;
    if (clearColour) {
        glClearColor(clearColour->r, clearColour->g, clearColour->b, clearColour->a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) {
        glDepthMask(GL_TRUE);  // a clear obeys the write mask
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (mask) glClear(mask);
}

void Device::applyPipeline(Pipeline pipeline) {
    PipelineItem* p = impl_->pipelines.get(pipeline);
    if (!p) {
        impl_->current = nullptr;
        if (impl_->reportedStale++ == 0) log_.error("GPU: a draw named a pipeline that is gone");
        return;
    }
    ShaderItem* s = impl_->shaders.get(p->desc.shader);
    if (!s) {
        impl_->current = nullptr;
        return;
    }
    impl_->current = p;
    impl_->currentShader = s;
    // Another vertex array is about to be bound, with attributes of its own. Forgetting the old
    // bindings makes applyBindings point them all again, even when the buffers are the same.
    impl_->bound = {};
    glUseProgram(s->program);
    glBindVertexArray(p->vao);
    const PipelineDesc& d = p->desc;
    // From here on every state is set in both directions, on or off, so nothing leaks in from the
    // pipeline applied before.
    if (d.blend == Blend::Alpha) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    if (d.cull == Cull::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // The art winds a front face counter-clockwise seen from the front in the game's
        // left-handed world; the view into GL's clip space mirrors it, so on screen a
        // front face runs clockwise.
        glFrontFace(GL_CW);
        glCullFace(d.cull == Cull::Back ? GL_BACK : GL_FRONT);
    }
    // A pass that neither tests nor writes depth (the interface) turns the test off, so a
    // software rasteriser never touches the depth buffer for it.
    if (d.depthCompare == Compare::Always && !d.depthWrite) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(compareFunc(d.depthCompare));
    }
    glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
    // Shifts the depth of filled triangles, in part by their slope, which is the usual way to keep
    // a shadow map from shading the surface that cast it.
    if (d.depthBiasSlope != 0 || d.depthBiasConstant != 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(d.depthBiasSlope, d.depthBiasConstant);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Connects buffers and textures to the pipeline applied last, so applyPipeline must come first. An
// invalid or dead handle is passed over, leaving that binding as it was.
void Device::applyBindings(const Bindings& b) {
    PipelineItem* p = impl_->current;
    if (!p) return;
    const VertexLayout& layout = p->desc.layout;
    // Attributes are pointed again only when a buffer changes: the vertex array keeps them.
    for (int slot = 0; slot < 2; ++slot) {
        if (b.vertex[slot] == impl_->bound.vertex[slot] &&
            b.vertexOffsets[slot] == impl_->bound.vertexOffsets[slot] && b.vertex[slot].valid())
            continue;
        BufferItem* buffer = impl_->buffers.get(b.vertex[slot]);
        if (!buffer) continue;
        // glVertexAttribPointer records whichever array buffer is bound at the time of the call,
        // so this bind must precede the loop.
        glBindBuffer(GL_ARRAY_BUFFER, buffer->id);
        for (const VertexAttr& a : layout.attrs) {
            if (a.bufferSlot != slot) continue;
            const auto loc = static_cast<GLuint>(a.location);
            glEnableVertexAttribArray(loc);
            // The attribute's place within a vertex plus the start of this draw's data: 12 and
            // 4800 give byte 4812.
            const void* offset =
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(a.offset) + b.vertexOffsets[slot]);
            switch (a.format) {
                case AttrFormat::Float2:
                    glVertexAttribPointer(loc, 2, GL_FLOAT, GL_FALSE, layout.strides[slot], offset);
                    break;
                case AttrFormat::Float3:
                    glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, layout.strides[slot], offset);
                    break;
                case AttrFormat::Float4:
                    glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, layout.strides[slot], offset);
                    break;
                case AttrFormat::UByte4Norm:
                    // Normalised: byte 255 reaches the shader as 1.0.
                    glVertexAttribPointer(loc, 4, GL_UNSIGNED_BYTE, GL_TRUE, layout.strides[slot], offset);
                    break;
            }
            // A divisor of 1 moves on once per instance, 0 once per vertex.
            glVertexAttribDivisor(loc, layout.perInstance[slot] ? 1 : 0);
        }
    }
    // The index binding is part of the vertex array, so it too lasts until the buffer or the
    // pipeline changes.
    if (!(b.index == impl_->bound.index)) {
        if (BufferItem* index = impl_->buffers.get(b.index)) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index->id);
    }
    // Textures are bound every time without a comparison, because makeTexture changes the binding
    // without updating bound.
    for (int unit = 0; unit < 2; ++unit) {
        if (TextureItem* t = impl_->textures.get(b.textures[unit])) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, t->id);
        }
    }
    impl_->bound = b;
}

namespace {
// A name the program lacks gives -1, which is cached as well; GL silently ignores a uniform set at
// -1. The null check covers a shader destroyed while its pipeline is still current.
GLint location(ShaderItem* s, const char* name) {
    if (!s) return -1;
    auto it = s->uniforms.find(name);
    if (it == s->uniforms.end()) it = s->uniforms.emplace(name, glGetUniformLocation(s->program, name)).first;
    return it->second;
}
}  // namespace

// Like its overloads, this acts on the program in use, so it must follow applyPipeline. GL keeps
// the values per program, and they last until set again.
void Device::setUniform(const char* name, float v) {
    if (impl_->current) glUniform1f(location(impl_->currentShader, name), v);
}
void Device::setUniform(const char* name, const Vec2& v) {
    if (impl_->current) glUniform2f(location(impl_->currentShader, name), v.x, v.y);
}
void Device::setUniform(const char* name, const Vec3& v) {
    if (impl_->current) glUniform3f(location(impl_->currentShader, name), v.x, v.y, v.z);
}
void Device::setUniform(const char* name, const Vec4& v) {
    if (impl_->current) glUniform4f(location(impl_->currentShader, name), v.x, v.y, v.z, v.w);
}
void Device::setUniform(const char* name, const glm::mat4& m) {
    // glm stores matrices by column, as GL expects, hence no transposing.
    if (impl_->current)
        glUniformMatrix4fv(location(impl_->currentShader, name), 1, GL_FALSE, glm::value_ptr(m));
}
void Device::setUniform(const char* name, int v) {
    if (impl_->current) glUniform1i(location(impl_->currentShader, name), v);
}

void Device::draw(int firstIndex, int indexCount, int instances) {
    PipelineItem* p = impl_->current;
    if (!p || indexCount <= 0 || instances <= 0) return;
    const GLenum mode = p->desc.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES;
    // The offset is in bytes and indices are 32 bits wide: firstIndex 300 starts at byte 1200.
    // Index buffers must therefore hold uint32_t.
    const void* offset = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * 4);
    glDrawElementsInstanced(mode, indexCount, GL_UNSIGNED_INT, offset, instances);
    ++counters_.drawCalls;
    if (mode == GL_TRIANGLES)
        counters_.triangles += static_cast<std::int64_t>(indexCount / 3) * instances;
    else
        counters_.lines += indexCount / 2 * instances;
}

// Draws vertices in the order they are stored, with no index buffer and a single instance.
void Device::drawArrays(int firstVertex, int vertexCount) {
    PipelineItem* p = impl_->current;
    if (!p || vertexCount <= 0) return;
    const GLenum mode = p->desc.primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES;
    glDrawArrays(mode, firstVertex, vertexCount);
    ++counters_.drawCalls;
    if (mode == GL_TRIANGLES)
        counters_.triangles += vertexCount / 3;
    else
        counters_.lines += vertexCount / 2;
}

void Device::blitToWindow(Target target, int srcW, int srcH, int dstW, int dstH) {
    TargetItem* t = impl_->targets.get(target);
    if (!t) return;
    const TargetItem* window = impl_->targets.get(windowTarget_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window ? window->fbo : 0);
    // Equal sizes are copied pixel for pixel; otherwise the picture is scaled with smoothing. Only
    // colour is copied, since GL allows linear filtering for no other buffer.
    glBlitFramebuffer(0, 0, srcW, srcH, 0, 0, dstW, dstH, GL_COLOR_BUFFER_BIT,
                      srcW == dstW && srcH == dstH ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the window target, or framebuffer 0 without one, and leaves it bound. With framebuffer 0,
// call it before the buffers are swapped, as the back buffer's contents are undefined afterwards.
// The sizes must not be negative.
std::vector<std::uint8_t> Device::readWindow(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const TargetItem* window = impl_->targets.get(windowTarget_);
    glBindFramebuffer(GL_FRAMEBUFFER, window ? window->fbo : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run from the bottom; pictures run from the top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(pixels.size());
    // Row y goes to height - 1 - y: of three rows, the first read becomes the last.
    for (int y = 0; y < height; ++y)
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
            flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)));
    return flipped;
}

// Counts pool entries, so a target with colour adds three, itself and two textures, and one with
// depth only adds two.
int Device::liveResources() const {
    return impl_->buffers.live() + impl_->textures.live() + impl_->shaders.live() + impl_->pipelines.live() +
           impl_->targets.live();
}

}  // namespace kerbside::gpu

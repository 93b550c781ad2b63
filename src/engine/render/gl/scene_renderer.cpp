/*
 * Draws the 3D view, and keeps the GPU copies of meshes and textures that it needs from one frame
 * to the next. On the first frame of a scene, renderers that are not under a rigidbody are baked
 * into world-space batches, one per material, ground cell and size class; the others are gathered
 * anew each frame and drawn as instanced groups. A later change to a baked renderer takes it out
 * of its batches and returns it to the instanced path. Both paths share one instance buffer, whose
 * first matrix is the identity that the batches use. A frame checks the batches, collects the
 * objects, works out the camera, sun and sky, uploads the instances, and then draws shadows,
 * opaque surfaces, sky, transparent surfaces and lines in that order.
 */
#include "engine/render/gl/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/scene/scene_manager.h"

namespace kerbside {

namespace {

// The colour of the first pixel of row `row`, in 0..1.
Vec3 texel(const art::TextureData& t, int row) {
    // There is no range check here: the caller must have checked that the texture has pixels and
    // that the row exists. With a width of 4, row 2 starts at byte 32.
    const std::size_t at = static_cast<std::size_t>(row) * static_cast<std::size_t>(t.width) * 4;
    return Vec3(t.rgba[at], t.rgba[at + 1], t.rgba[at + 2]) / 255.0f;
}

constexpr float kCellSize = 64;           // world units per merged square
constexpr float kSmallRadius = 1.5f;      // pieces this small are detail
constexpr float kDetailPerLodBias = 100;  // detail is drawn out to lodBias times this
constexpr int kShadowMapSize = 1024;
constexpr const char* kEmission = "_EMISSION";

// What the GPU reads per vertex: position, normal, uv, colour as bytes.
struct GpuVertex {
    // The pipeline layout in the constructor names these fields by byte offset (0, 12, 24 and 32),
    // so a change of order or type here has to be made there as well.
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
// Catches padding or a resized field, which would shift the data away from the offsets written
// into the layout.
static_assert(sizeof(GpuVertex) == 36);

struct LineVertex {
    float position[3];
    std::uint8_t color[4];
};

// Rounds to the nearest byte, so 0.5 gives 128. The first test is written as a negation so that
// NaN also becomes 0 and never reaches the cast, where it would be undefined.
std::uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// The generation is part of the key, so a new component that reuses the slot of a destroyed one
// does not match the old one's entry.
std::uint64_t keyOf(const Component& c) {
    const HandleId id = c.handle().id();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Scale is applied first, then rotation, then translation, as the product is read from right to
// left.
glm::mat4 worldMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation()) *
           glm::scale(glm::mat4(1), t.lossyScale());
}

struct Sphere {
    Vec3 centre{0, 0, 0};
    float radius = 0;
};

// Transforms the eight corners, boxes them again along the world axes and takes half the diagonal
// as the radius. The sphere can be larger than the mesh but not smaller than its box: a box from
// -1 to 1 under the identity gives a radius of about 1.73.
Sphere worldSphere(const art::Bounds& b, const glm::mat4& m) {
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose min or max per axis, so 0 to 7 visits each corner once; 5
        // is max x, min y, max z.
        const Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                          (i & 4) ? b.max.z : b.min.z};
        const Vec3 w = Vec3(m * glm::vec4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
}

// The six planes of a view, facing in, from its view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // GLM stores columns, so after the transpose t[i] is row i of the matrix.
    const glm::mat4 t = glm::transpose(m);
    // A point is in view when -w <= x <= w, and likewise for y and z. The left plane is therefore
    // w + x >= 0, which is the last row plus the first.
    std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which is what the comparison with a radius in inside() relies on.
    for (glm::vec4& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane. A centre 3 units outside with radius
// 5 is kept. Near a corner of the view a sphere that is really outside may pass, which costs a
// draw but loses nothing.
bool inside(const std::array<glm::vec4, 6>& planes, const Sphere& s) {
    for (const glm::vec4& p : planes)
        if (glm::dot(Vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

struct SceneRenderer::GpuMesh {
    // Not owned. Sub-mesh ranges and source vertices are read through it long after the upload, so
    // the art's data must outlive this entry.
    const art::MeshData* data = nullptr;
    gpu::Buffer vertices, indices;
};

// A merged renderer: what it was merged as, to notice when that stops being true.
struct SceneRenderer::Piece {
    // A handle rather than a pointer, so checkStatics can see that the renderer has been
    // destroyed.
    Handle<Component> renderer;
    // The transform's version at the time of merging; a different value later means that the baked
    // positions no longer hold.
    std::uint64_t version = 0;
    std::string mesh;
    std::vector<const Material*> materials;
    GpuMesh* gpuMesh = nullptr;
    glm::mat4 model{1};
    // Points at objects owned one by one through batches_, so growth of that vector does not move
    // them. forgetScene clears both sides together.
    std::vector<Batch*> batches;
};

struct SceneRenderer::Batch {
    const Material* material = nullptr;
    const art::MaterialDesc* desc = nullptr;
    bool small = false;
    // Members are named by key and looked up in statics_ at each rebuild, so a piece that has been
    // erased simply drops out.
    std::vector<std::pair<std::uint64_t, int>> members;  // piece key, sub-mesh
    gpu::Buffer vertices, indices;
    // Zero marks a batch whose members have all gone. It stays in the list, but the draw loops
    // skip it before they look at its buffers or bounds.
    int indexCount = 0;
    Sphere bounds;
    bool dirty = true;
};

// One sub-mesh with one material, drawn once for all the objects that share the pair. The matrices
// are gathered first and then copied into the frame's shared instance buffer.
struct SceneRenderer::DrawGroup {
    GpuMesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const art::MaterialDesc* desc = nullptr;
    std::vector<glm::mat4> models;
    // Counted in matrices from the start of the shared buffer. Slot 0 is the identity, so the
    // first group starts at 1, which is byte 64.
    int firstInstance = 0;
    // Distance from the camera to the nearest member's sphere; the whole group is sorted by it.
    float nearest = 1e30f;
};

struct SceneRenderer::Frame {
    const QualityPreset* preset = nullptr;
    Camera* camera = nullptr;
    const Light* sun = nullptr;
    std::vector<const Light*> locals;
    Vec3 cameraPosition{0, 0, 0};
    glm::mat4 viewProj{1};
    std::array<glm::vec4, 6> planes{};
    float farClip = 1000;
    float detailDistance = 100;
    // This direction and colour, and the sky colours below, stay in use when the scene has no
    // directional light or no usable sky material.
    Vec3 sunDirection{0.35f, 0.85f, 0.4f};
    Vec3 sunColor{0.75f, 0.72f, 0.65f};
    Vec3 skyTop{0.42f, 0.64f, 0.90f};
    Vec3 skyHorizon{0.75f, 0.83f, 0.93f};
    bool shadows = false;
    glm::mat4 shadowViewProj{1};
    glm::mat4 shadowMatrix{1};
    struct Item {
        GpuMesh* mesh;
        const MeshRenderer* renderer;
        glm::mat4 model;
        Sphere bounds;
        std::uint64_t key;
        // Read only by mergeScene; after the merge has run, new objects go on as instances
        // whatever this says.
        bool isStaticCandidate;
    };
    std::vector<Item> items;
    std::vector<DrawGroup> groups;
    std::vector<glm::mat4> instanceData;
};

SceneRenderer::SceneRenderer(gpu::Device& device, art::ArtSource& art, Log& log)
    : device_(device), art_(art), log_(log) {
    using namespace gpu;
    litShader_ = device_.makeShader(shaders::kLitVertex, shaders::kLitFragment, "lit");
    shadowShader_ = device_.makeShader(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    skyShader_ = device_.makeShader(shaders::kSkyVertex, shaders::kSkyFragment, "sky");
    lineShader_ = device_.makeShader(shaders::kLineVertex, shaders::kLineFragment, "lines");

    VertexLayout mesh;
    // Locations 0 to 3 read the mesh vertex from slot 0. Locations 4 to 7 are the four columns of
    // the model matrix from slot 1, 16 bytes apart, because an attribute holds at most four
    // floats.
    mesh.attrs = {{0, AttrFormat::Float3, 0, 0},  {1, AttrFormat::Float3, 12, 0},
                  {2, AttrFormat::Float2, 24, 0}, {3, AttrFormat::UByte4Norm, 32, 0},
                  {4, AttrFormat::Float4, 0, 1},  {5, AttrFormat::Float4, 16, 1},
                  {6, AttrFormat::Float4, 32, 1}, {7, AttrFormat::Float4, 48, 1}};
    mesh.strides[0] = sizeof(GpuVertex);
    mesh.strides[1] = sizeof(glm::mat4);
    // Slot 1 advances once per instance, so all vertices of one copy see the same matrix.
    mesh.perInstance[1] = true;

    PipelineDesc lit{litShader_, mesh};
    litOpaque_ = device_.makePipeline(lit, "lit opaque");
    // The same description is altered and used again, so the shader and layout carry over from the
    // opaque pipeline.
    lit.blend = Blend::Alpha;
    // Without depth writes, a pane drawn early does not hide another transparent surface drawn
    // after it.
    lit.depthWrite = false;
    lit.cull = Cull::None;  // glass and markings show from both sides
    litTransparent_ = device_.makePipeline(lit, "lit transparent");

    PipelineDesc shadow{shadowShader_, mesh};
    shadow.cull = Cull::None;
    shadow.depthBiasSlope = 2.0f;
    shadow.depthBiasConstant = 2.0f;
    shadow_ = device_.makePipeline(shadow, "shadow");

    PipelineDesc sky{skyShader_, {}};
    sky.cull = Cull::None;
    sky.depthWrite = false;
    sky_ = device_.makePipeline(sky, "sky");

    VertexLayout line;
    line.attrs = {{0, AttrFormat::Float3, 0, 0}, {1, AttrFormat::UByte4Norm, 12, 0}};
    line.strides[0] = sizeof(LineVertex);
    PipelineDesc lines{lineShader_, line, Primitive::Lines};
    lines.cull = Cull::None;
    lines.depthWrite = false;
    lines_ = device_.makePipeline(lines, "lines");

    // Made empty, as the contents arrive with updateBuffer in each frame that has a camera.
    instances_ = device_.makeBuffer(BufferKind::Vertex, Usage::Stream, {}, "instances");
    lineVertices_ = device_.makeBuffer(BufferKind::Vertex, Usage::Stream, {}, "lines");
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = device_.makeTexture(1, 1, TextureFormat::Rgba8, Filter::Nearest, whitePixel, "white");
}

SceneRenderer::~SceneRenderer() {
    // Frees only the merged batches. Mesh and texture caches outlive a scene change and are
    // released below.
    forgetScene();
    for (auto& [name, mesh] : meshes_) {
        device_.destroy(mesh->vertices);
        device_.destroy(mesh->indices);
    }
    for (auto& [name, t] : textures_) device_.destroy(t);
    for (gpu::Pipeline p : {litOpaque_, litTransparent_, shadow_, sky_, lines_}) device_.destroy(p);
    for (gpu::Shader s : {litShader_, shadowShader_, skyShader_, lineShader_}) device_.destroy(s);
    device_.destroy(instances_);
    device_.destroy(lineVertices_);
    device_.destroy(white_);
    device_.destroy(shadowMap_);
    device_.destroy(sceneTarget_);
}

// The insert succeeds only for a new key, so a fault met again in each frame is logged once. The
// key decides how finely faults are told apart: by name alone, or by name and object.
void SceneRenderer::reportOnce(const std::string& key, const std::string& message) {
    if (reported_.insert(key).second) log_.error(message);
}

// Returns the uploaded mesh, or null when it cannot be drawn. The data is checked once, before it
// enters the cache, so the merge and draw code can index it without checks of its own. The pointer
// stays valid while the cache grows, because each entry is held by its own unique_ptr.
SceneRenderer::GpuMesh* SceneRenderer::meshFor(const std::string& name, const SceneObject& object) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    const art::MeshData* data = name.empty() ? nullptr : art_.mesh(name);
    if (!data || data->vertices.empty() || data->indices.empty()) {
        // The object's path is part of the key, so each object naming an absent mesh gets its own
        // message.
        reportOnce(
            "mesh " + name + " " + object.path(),
            "MeshRenderer on " + object.path() + ": the art has no mesh \"" + name + "\"; it is not drawn");
        return nullptr;
    }
    // With 24 vertices the indices may run from 0 to 23; one bad index refuses the whole mesh.
    for (std::uint32_t index : data->indices)
        if (index >= data->vertices.size()) {
            reportOnce("mesh " + name,
                       "mesh \"" + name + "\" has an index past its vertices; it is not drawn");
            return nullptr;
        }
    for (std::size_t s = 0; s < data->subMeshes.size(); ++s) {
        const art::SubMesh& part = data->subMeshes[s];
        // The sum is made in 64 bits because two large 32-bit values could wrap round and pass the
        // test.
        if (static_cast<std::uint64_t>(part.firstIndex) + part.indexCount > data->indices.size() ||
            part.indexCount % 3 != 0) {
            reportOnce("mesh " + name,
                       "mesh \"" + name + "\": sub-mesh " + std::to_string(s) +
                           " is not whole triangles inside its indices; the mesh is not drawn");
            return nullptr;
        }
    }
    std::vector<GpuVertex> vertices(data->vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const art::Vertex& v = data->vertices[i];
        vertices[i] = {{v.position.x, v.position.y, v.position.z},
                       {v.normal.x, v.normal.y, v.normal.z},
                       {v.uv.x, v.uv.y},
                       {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)}};
    }
    auto mesh = std::make_unique<GpuMesh>();
    mesh->data = data;
    mesh->vertices = device_.makeBuffer(gpu::BufferKind::Vertex, gpu::Usage::Static,
                                        std::as_bytes(std::span(vertices)), name.c_str());
    mesh->indices = device_.makeBuffer(gpu::BufferKind::Index, gpu::Usage::Static,
                                       std::as_bytes(std::span(data->indices)), name.c_str());
    return meshes_.emplace(name, std::move(mesh)).first->second.get();
}

const art::MaterialDesc* SceneRenderer::descFor(const Material* material, const SceneObject& object) {
    // An empty material slot is skipped without a message; only a name that the art does not know
    // is reported.
    if (!material) return nullptr;
    const art::MaterialDesc* desc = art_.material(material->name());
    if (!desc)
        reportOnce("material " + material->name() + " " + object.path(),
                   "MeshRenderer on " + object.path() + ": the art has no material \"" + material->name() +
                       "\"; that part is not drawn");
    return desc;
}

gpu::Texture SceneRenderer::textureFor(const art::MaterialDesc& desc) {
    if (desc.texture.empty()) return white_;
    if (auto it = textures_.find(desc.texture); it != textures_.end()) return it->second;
    // The white texture is cached under the name when the art's data cannot be used, so the lookup
    // and the size check are not repeated for each draw.
    gpu::Texture made = white_;
    const art::TextureData* data = art_.texture(desc.texture);
    if (!data || data->width <= 0 || data->height <= 0 ||
        data->rgba.size() !=
            static_cast<std::size_t>(data->width) * static_cast<std::size_t>(data->height) * 4)
        reportOnce("texture " + desc.texture, "the art has no usable texture \"" + desc.texture +
                                                  "\"; surfaces naming it are drawn in their plain colour");
    else
        made = device_.makeTexture(data->width, data->height, gpu::TextureFormat::Rgba8, gpu::Filter::Linear,
                                   data->rgba.data(), desc.texture.c_str());
    textures_.emplace(desc.texture, made);
    return made;
}

void SceneRenderer::forgetScene() {
    // Statics and batches refer to each other, so they have to be emptied together. Clearing
    // merged_ lets the next render with an active scene merge again.
    for (auto& batch : batches_) {
        device_.destroy(batch->vertices);
        device_.destroy(batch->indices);
    }
    batches_.clear();
    statics_.clear();
    demoted_.clear();
    merged_ = false;
}

void SceneRenderer::track(Runtime& runtime) {
    const Scene* active = runtime.activeScene();
    const std::uint32_t id = active ? active->id() : 0;
    // A change of id is the only thing that drops the batches here; objects added to the same
    // scene later do not cause a new merge.
    if (id != sceneId_) {
        forgetScene();
        sceneId_ = id;
    }
}

void SceneRenderer::collect(SceneObject& object, Frame& frame) {
    // Returning here leaves out the children as well, so an inactive parent hides its whole
    // subtree.
    if (!object.activeSelf()) return;
    for (const auto& component : object.components()) {
        if (!component->isActiveAndEnabled()) continue;
        if (auto* camera = dynamic_cast<Camera*>(component.get())) {
            // The last enabled camera in the walk wins. Persistent roots are walked after the
            // active scene's, so a camera there takes precedence. The sun below follows the
            // opposite rule and keeps the first.
            frame.camera = camera;
        } else if (auto* light = dynamic_cast<const Light*>(component.get())) {
            if (light->type == LightType::Directional) {
                if (!frame.sun) frame.sun = light;
            } else {
                frame.locals.push_back(light);
            }
        } else if (auto* renderer = dynamic_cast<const MeshRenderer*>(component.get())) {
            const std::uint64_t key = keyOf(*renderer);
            // Already part of a batch, so collecting it again would draw it twice.
            if (statics_.contains(key)) continue;
            GpuMesh* mesh = meshFor(renderer->mesh, object);
            if (!mesh) continue;
            const glm::mat4 model = worldMatrix(object.transform());
            // Anything under a rigidbody is expected to move, so it is not offered for merging.
            frame.items.push_back({mesh, renderer, model, worldSphere(mesh->data->bounds, model), key,
                                   !demoted_.contains(key) && !object.getComponentInParent<Rigidbody>()});
        }
    }
    for (const auto& child : object.children()) collect(*child, frame);
}

// Sorts the candidates into batches and leaves the rest in frame.items for instancing. It only
// records who belongs where; the caller must run rebuildBatch before the batches have anything to
// draw.
void SceneRenderer::mergeScene(Frame& frame) {
    std::map<std::tuple<const Material*, int, int, bool>, Batch*> byKey;
    std::vector<Frame::Item> left;
    for (const Frame::Item& item : frame.items) {
        if (!item.isStaticCandidate) {
            left.push_back(item);
            continue;
        }
        Piece piece;
        piece.renderer = item.renderer->handle();
        piece.version = item.renderer->transform().version();
        piece.mesh = item.renderer->mesh;
        piece.gpuMesh = item.mesh;
        piece.model = item.model;
        for (const auto& m : item.renderer->materials) piece.materials.push_back(m.get());
        // Small pieces get batches of their own, so that distant detail can be dropped without
        // taking large surfaces with it.
        const bool small = item.bounds.radius < kSmallRadius;
        // floor rather than a plain cast, which would round towards zero and join the cells on
        // both sides of the origin: x = -10 gives cell -1, x = 10 gives cell 0.
        const int cx = static_cast<int>(std::floor(item.bounds.centre.x / kCellSize));
        const int cz = static_cast<int>(std::floor(item.bounds.centre.z / kCellSize));
        const auto& subMeshes = item.mesh->data->subMeshes;
        // Sub-meshes and materials pair up by position. With three sub-meshes and two materials
        // the third is not drawn, as in the instanced path.
        for (std::size_t s = 0; s < subMeshes.size() && s < piece.materials.size(); ++s) {
            const Material* material = piece.materials[s];
            const art::MaterialDesc* desc = descFor(material, item.renderer->gameObject());
            if (!desc) continue;
            // A reference into the map: a new key starts out as null, and assigning through it
            // below records the new batch.
            Batch*& batch = byKey[{material, cx, cz, small}];
            if (!batch) {
                batches_.push_back(std::make_unique<Batch>());
                batch = batches_.back().get();
                batch->material = material;
                batch->desc = desc;
                batch->small = small;
            }
            batch->members.emplace_back(item.key, static_cast<int>(s));
            piece.batches.push_back(batch);
        }
        // Stored even if none of its parts found a batch, so collect skips it until something
        // about the renderer changes.
        statics_.emplace(item.key, std::move(piece));
    }
    frame.items = std::move(left);
    merged_ = true;
}

// Bakes the members' triangles into one vertex and one index buffer in world space, which is why a
// batch is drawn with the identity matrix. It starts from the source meshes each time, so it can
// be repeated whenever a member leaves.
void SceneRenderer::rebuildBatch(Batch& batch) {
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& [key, subMesh] : batch.members) {
        const auto it = statics_.find(key);
        if (it == statics_.end()) continue;
        const Piece& piece = it->second;
        const art::MeshData& data = *piece.gpuMesh->data;
        const art::SubMesh& part = data.subMeshes[static_cast<std::size_t>(subMesh)];
        // Under uneven scale the model matrix would tilt normals off their surface; the inverse
        // transpose keeps them perpendicular.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(piece.model));
        // Only the vertices this part uses, renumbered.
        std::unordered_map<std::uint32_t, std::uint32_t> renumber;
        const std::size_t end = std::min<std::size_t>(
            data.indices.size(), static_cast<std::size_t>(part.firstIndex) + part.indexCount);
        for (std::size_t i = part.firstIndex; i < end; ++i) {
            const std::uint32_t source = data.indices[i];
            // The number offered is the place the vertex would take if it is new. From an empty
            // batch, source indices 7, 9, 7 become 0, 1, 0. The map is made afresh for each
            // member, since index 7 of another piece is a different vertex.
            auto [slot, fresh] = renumber.emplace(source, static_cast<std::uint32_t>(vertices.size()));
            if (fresh) {
                const art::Vertex& v = data.vertices[source];
                const Vec3 p = Vec3(piece.model * glm::vec4(v.position, 1));
                const Vec3 n = glm::normalize(normalMatrix * v.normal);
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                vertices.push_back(
                    {{p.x, p.y, p.z},
                     {n.x, n.y, n.z},
                     {v.uv.x, v.uv.y},
                     {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), toByte(v.color.a)}});
            }
            indices.push_back(slot->second);
        }
    }
    device_.destroy(batch.vertices);
    device_.destroy(batch.indices);
    // An emptied batch makes no new buffers, so the handles are reset here instead of naming the
    // ones just destroyed.
    batch.vertices = {};
    batch.indices = {};
    batch.indexCount = static_cast<int>(indices.size());
    if (!indices.empty()) {
        batch.vertices = device_.makeBuffer(gpu::BufferKind::Vertex, gpu::Usage::Static,
                                            std::as_bytes(std::span(vertices)), "merged");
        batch.indices = device_.makeBuffer(gpu::BufferKind::Index, gpu::Usage::Static,
                                           std::as_bytes(std::span(indices)), "merged");
        batch.bounds = {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f};
    }
    batch.dirty = false;
}

// Compares each merged renderer with what was recorded at the merge. One that was destroyed,
// disabled, moved, or given another mesh or material leaves statics_, and its batches are rebuilt
// without it. This has to run before collect, which then picks the renderer up as an instance in
// the same frame.
void SceneRenderer::checkStatics() {
    std::vector<std::uint64_t> gone;
    for (auto& [key, piece] : statics_) {
        // The cast holds because mergeScene fills this handle from a MeshRenderer and from nothing
        // else.
        const auto* renderer = static_cast<const MeshRenderer*>(piece.renderer.get());
        bool same = renderer && renderer->isActiveAndEnabled() &&
                    renderer->transform().version() == piece.version && renderer->mesh == piece.mesh &&
                    renderer->materials.size() == piece.materials.size();
        // Starting from same also guards the body: by then the renderer is known to exist and to
        // have as many materials as the record.
        for (std::size_t i = 0; same && i < piece.materials.size(); ++i)
            same = renderer->materials[i].get() == piece.materials[i];
        if (same) continue;
        // Keys are gathered first because erasing from the map inside its own loop would
        // invalidate the iterator.
        gone.push_back(key);
        for (Batch* batch : piece.batches) batch->dirty = true;
    }
    for (std::uint64_t key : gone) {
        statics_.erase(key);
        demoted_.insert(key);
    }
    // Rebuilding after all pieces are checked means that a batch losing several members in one
    // frame is rebuilt once.
    for (auto& batch : batches_) {
        if (!batch->dirty) continue;
        std::erase_if(batch->members, [&](const auto& m) { return !statics_.contains(m.first); });
        rebuildBatch(*batch);
    }
}

void SceneRenderer::ensureTargets(int width, int height, const QualityPreset& preset) {
    // With shadows off a tiny map is still made, because the lit pass binds its depth texture in
    // either case.
    const int wantShadow = preset.shadowDistance > 0 ? kShadowMapSize : 16;
    if (wantShadow != shadowSize_ || !shadowMap_.valid()) {
        device_.destroy(shadowMap_);
        shadowMap_ = device_.makeTarget(wantShadow, wantShadow, false, "shadow map");
        shadowSize_ = wantShadow;
    }
    // A value that is not finite counts as full size; clamp would pass NaN straight through to the
    // rounding.
    const float scale =
        std::clamp(std::isfinite(preset.renderScale) ? preset.renderScale : 1.0f, 0.25f, 1.0f);
    // 1280 by 720 at scale 0.5 gives 640 by 360. At least one pixel is kept for very small
    // windows.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    // At full size no intermediate target is kept. The invalid handle makes the main pass draw
    // straight to the window, and render then skips the blit.
    if (w == width && h == height) {
        device_.destroy(sceneTarget_);
        sceneTarget_ = {};
        targetW_ = width;
        targetH_ = height;
        return;
    }
    if (w != targetW_ || h != targetH_ || !sceneTarget_.valid()) {
        device_.destroy(sceneTarget_);
        sceneTarget_ = device_.makeTarget(w, h, true, "scaled view");
        targetW_ = w;
        targetH_ = h;
    }
}

// Sets uniforms on whichever pipeline is applied, so it must come after applyPipeline. The art's
// colour and the material's own are multiplied: 0.5 and 0.8 give 0.4.
void SceneRenderer::applyMaterial(const Material* material, const art::MaterialDesc& desc) {
    const Color tint = material ? material->color : Color{};
    device_.setUniform("uColor", Vec4(desc.color.r * tint.r, desc.color.g * tint.g, desc.color.b * tint.b,
                                      desc.color.a * tint.a));
    const bool glow = material && material->isKeywordEnabled(kEmission);
    // Set to zero explicitly, since a uniform keeps its value and the glow of the previous draw
    // would carry over.
    device_.setUniform("uEmission", glow ? rgb(desc.emission) : Vec3(0));
    device_.setUniform("uUnlit", desc.unlit ? 1.0f : 0.0f);
}

void SceneRenderer::drawShadows(Frame& f) {
    // Begun before the test below, so the map is cleared even when no shadows are drawn.
    device_.beginPass(shadowMap_, shadowSize_, shadowSize_, nullptr, true);
    if (!f.shadows) return;
    device_.applyPipeline(shadow_);
    device_.setUniform("uViewProj", f.shadowViewProj);
    const auto planes = frustumPlanes(f.shadowViewProj);
    // Batches are tested against the light's own view, not the camera's, because something behind
    // the camera can still cast a shadow into the picture.
    for (const auto& batch : batches_) {
        if (batch->indexCount == 0 || batch->desc->transparent || batch->desc->unlit) continue;
        if (!inside(planes, batch->bounds)) continue;
        gpu::Bindings b;
        b.vertex[0] = batch->vertices;
        // With the offset left at 0 and one instance, the batch reads matrix 0, the identity.
        b.vertex[1] = instances_;
        b.index = batch->indices;
        device_.applyBindings(b);
        device_.draw(0, batch->indexCount, 1);
        ++stats_.shadowCasters;
    }
    for (const DrawGroup& g : f.groups) {
        if (g.desc->transparent || g.desc->unlit) continue;
        const art::SubMesh& part = g.mesh->data->subMeshes[static_cast<std::size_t>(g.subMesh)];
        gpu::Bindings b;
        b.vertex[0] = g.mesh->vertices;
        b.vertex[1] = instances_;
        // In bytes: a group whose first instance is 5 starts at 5 * 64 = 320.
        b.vertexOffsets[1] = static_cast<std::uint32_t>(g.firstInstance) * sizeof(glm::mat4);
        b.index = g.mesh->indices;
        device_.applyBindings(b);
        device_.draw(static_cast<int>(part.firstIndex), static_cast<int>(part.indexCount),
                     static_cast<int>(g.models.size()));
        ++stats_.shadowCasters;
    }
}

// Serves both lit passes; the flag chooses the pipeline, the surfaces that take part and the
// sorting direction. Batches are culled here, while groups were culled when render built them.
void SceneRenderer::drawOpaque(Frame& f, bool transparent) {
    device_.applyPipeline(transparent ? litTransparent_ : litOpaque_);
    device_.setUniform("uViewProj", f.viewProj);
    device_.setUniform("uShadowMatrix", f.shadowMatrix);
    device_.setUniform("uShadowOn", f.shadows ? 1.0f : 0.0f);
    device_.setUniform("uSunDirection", f.sunDirection);
    device_.setUniform("uSunColor", f.sunColor);
    device_.setUniform("uAmbient", Vec3(0.46f, 0.48f, 0.53f));
    device_.setUniform("uCameraPosition", f.cameraPosition);
    device_.setUniform("uSkyTop", f.skyTop);
    device_.setUniform("uSkyHorizon", f.skyHorizon);
    // With a far clip of 400 the range runs from 180 to 400.
    device_.setUniform("uFogRange", Vec2(f.farClip * 0.45f, f.farClip));
    // These are texture units, and they must match the order of Bindings::textures: surface
    // texture in 0, shadow depth in 1.
    device_.setUniform("uTexture", 0);
    device_.setUniform("uShadowMap", 1);
    applyLocalLights(f);
    const gpu::Texture shadowDepth = device_.targetDepth(shadowMap_);

    // Far to near for blending; near to far for opaque surfaces, so hidden pixels fail
    // the depth test before they are shaded (the software rasteriser is fill-bound).
    struct Call {
        float distance;
        const Batch* batch;
        const DrawGroup* group;
    };
    std::vector<Call> calls;
    for (const auto& batch : batches_) {
        if (batch->indexCount == 0 || batch->desc->transparent != transparent) continue;
        if (!inside(f.planes, batch->bounds)) {
            ++stats_.culled;
            continue;
        }
        // Distance to the near side of the sphere: a centre 50 away with radius 20 gives 30. It is
        // negative when the camera is inside.
        const float d = glm::distance(batch->bounds.centre, f.cameraPosition) - batch->bounds.radius;
        if (batch->small && d > f.detailDistance) {
            ++stats_.culled;
            continue;
        }
        calls.push_back({d, batch.get(), nullptr});
    }
    for (const DrawGroup& g : f.groups)
        if (g.desc->transparent == transparent) calls.push_back({g.nearest, nullptr, &g});
    // Batches and groups are sorted in one list, so blending order holds between the two kinds,
    // though only as whole draws and not triangle by triangle.
    std::sort(calls.begin(), calls.end(), [transparent](const Call& a, const Call& b) {
        return transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    for (const Call& call : calls) {
        gpu::Bindings b;
        b.vertex[1] = instances_;
        b.textures[1] = shadowDepth;
        if (call.batch) {
            applyMaterial(call.batch->material, *call.batch->desc);
            b.vertex[0] = call.batch->vertices;
            b.index = call.batch->indices;
            b.textures[0] = textureFor(*call.batch->desc);
            device_.applyBindings(b);
            device_.draw(0, call.batch->indexCount, 1);
            ++stats_.staticBatches;
        } else {
            const DrawGroup& g = *call.group;
            applyMaterial(g.material, *g.desc);
            const art::SubMesh& part = g.mesh->data->subMeshes[static_cast<std::size_t>(g.subMesh)];
            b.vertex[0] = g.mesh->vertices;
            b.vertexOffsets[1] = static_cast<std::uint32_t>(g.firstInstance) * sizeof(glm::mat4);
            b.index = g.mesh->indices;
            b.textures[0] = textureFor(*g.desc);
            device_.applyBindings(b);
            device_.draw(static_cast<int>(part.firstIndex), static_cast<int>(part.indexCount),
                         static_cast<int>(g.models.size()));
            ++stats_.instancedGroups;
        }
    }
}

void SceneRenderer::applyLocalLights(Frame& f) {
    // The nearest few; the rest of a town's lamps are too far to matter.
    std::vector<const Light*>& lights = f.locals;
    // Written as negations so that NaN is dropped too; a NaN range would give the sort below an
    // inconsistent order.
    std::erase_if(lights, [](const Light* l) { return !(l->range > 0) || !(l->intensity > 0); });
    // Ranked by distance to the edge of the lit sphere, not to the lamp: one 30 away with range 25
    // scores 5 and beats one 12 away with range 2, which scores 10.
    std::sort(lights.begin(), lights.end(), [&](const Light* a, const Light* b) {
        return glm::distance(a->transform().position(), f.cameraPosition) - a->range <
               glm::distance(b->transform().position(), f.cameraPosition) - b->range;
    });
    constexpr std::size_t kMaxLights = 8;
    const std::size_t count = std::min(lights.size(), kMaxLights);
    // Slots from this count upwards keep values from earlier draws, so the count has to be set
    // along with the lights.
    device_.setUniform("uLightCount", static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const Light& l = *lights[i];
        const std::string at = "[" + std::to_string(i) + "]";
        device_.setUniform(("uLightPosition" + at).c_str(), Vec4(l.transform().position(), l.range));
        device_.setUniform(("uLightColor" + at).c_str(), rgb(l.color) * l.intensity);
        // The spot angle is the full cone, so 60 degrees gives a half angle of 30 and a cosine of
        // about 0.866. Other lights send -2, which is below any cosine.
        const float halfAngle = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f);
        device_.setUniform(("uLightSpot" + at).c_str(),
                           Vec4(glm::normalize(l.transform().forward()),
                                l.type == LightType::Spot ? std::cos(halfAngle) : -2.0f));
    }
}

void SceneRenderer::drawSky(Frame& f) {
    device_.applyPipeline(sky_);
    device_.setUniform("uInverseViewProj", glm::inverse(f.viewProj));
    device_.setUniform("uTop", f.skyTop);
    device_.setUniform("uHorizon", f.skyHorizon);
    // The sky pipeline has no vertex attributes, so three bare vertices are drawn without any
    // bindings.
    device_.drawArrays(0, 3);
}

// Lines go into the same target as the scene and are scaled with it. They are tested against its
// depth but do not write it, so opaque surfaces in front hide them.
void SceneRenderer::drawLines(Frame& f, const std::vector<DebugLine>& lines) {
    if (lines.empty()) return;
    std::vector<LineVertex> vertices;
    vertices.reserve(lines.size() * 2);
    for (const DebugLine& l : lines) {
        const std::uint8_t c[4] = {toByte(l.color.r), toByte(l.color.g), toByte(l.color.b),
                                   toByte(l.color.a)};
        vertices.push_back({{l.from.x, l.from.y, l.from.z}, {c[0], c[1], c[2], c[3]}});
        vertices.push_back({{l.to.x, l.to.y, l.to.z}, {c[0], c[1], c[2], c[3]}});
    }
    device_.updateBuffer(lineVertices_, std::as_bytes(std::span(vertices)));
    device_.applyPipeline(lines_);
    device_.setUniform("uViewProj", f.viewProj);
    gpu::Bindings b;
    b.vertex[0] = lineVertices_;
    device_.applyBindings(b);
    device_.drawArrays(0, static_cast<int>(vertices.size()));
}

// Runs one frame from start to finish. The order matters up to the upload: track may drop the old
// scene's batches, checkStatics releases changed pieces, collect gathers what is not merged, and
// the instance buffer must be filled before the first draw.
void SceneRenderer::render(Runtime& runtime, int width, int height, const std::vector<DebugLine>& lines) {
    stats_ = {};
    track(runtime);
    Frame f;
    const QualityPreset& preset = runtime.service<QualitySettings>().current();
    f.preset = &preset;
    checkStatics();
    if (Scene* active = runtime.activeScene())
        for (const auto& root : active->roots()) collect(*root, f);
    for (const auto& root : runtime.scenes().persistent().roots()) collect(*root, f);
    // Runs once per scene, on the items just collected. The rebuild follows at once because those
    // items have left f.items and would otherwise be absent from this frame.
    if (!merged_ && runtime.activeScene()) {
        mergeScene(f);
        for (auto& batch : batches_) rebuildBatch(*batch);
    }
    // Must come before the projection, which takes its aspect ratio from the target size set here.
    ensureTargets(width, height, preset);

    const Color background{0.62f, 0.68f, 0.74f, 1};
    lastCamera_ = f.camera;
    if (!f.camera) {
        // Nothing to see from: the interface still draws over a plain background.
        device_.beginPass({}, width, height, &background, true);
        return;
    }

    // The view.
    const Transform& eye = f.camera->transform();
    f.cameraPosition = eye.position();
    // The preset's draw distance can shorten the camera's far plane but not lengthen it: far 1000
    // with a draw distance of 400 gives 400. The outer max keeps far beyond near, without which
    // the projection would break down.
    const float far = std::max(f.camera->nearClipPlane() * 2,
                               std::min(f.camera->farClipPlane(), std::max(preset.drawDistance, 1.0f)));
    f.farClip = far;
    // A LOD bias of 1 draws small pieces out to 100 units, and 0.5 out to 50.
    f.detailDistance = kDetailPerLodBias * std::max(preset.lodBias, 0.05f);
    const float aspect = static_cast<float>(targetW_) / static_cast<float>(std::max(targetH_, 1));
    const glm::mat4 projection =
        glm::perspective(glm::radians(f.camera->fieldOfView()), aspect, f.camera->nearClipPlane(), far);
    // The world is left-handed (+z forward); GL's view space looks down -z.
    const glm::mat4 view =
        glm::scale(glm::mat4(1), Vec3(1, 1, -1)) *
        glm::inverse(glm::translate(glm::mat4(1), f.cameraPosition) * glm::mat4_cast(eye.rotation()));
    f.viewProj = projection * view;
    f.planes = frustumPlanes(f.viewProj);
    lastViewProj_ = f.viewProj;

    if (f.sun) {
        // The light's forward is the way it shines, so the negated vector points from the scene to
        // the sun.
        f.sunDirection = -glm::normalize(f.sun->transform().forward());
        f.sunColor = rgb(f.sun->color) * std::max(f.sun->intensity, 0.0f) * 0.8f;
    }
    if (const auto& sky = runtime.service<RenderSettings>().skybox()) {
        if (const art::MaterialDesc* desc = art_.material(sky->name())) {
            // A sky material's texture is its gradient: the top row overhead, the bottom
            // row at the horizon. Without one the horizon is the colour washed out.
            const Vec3 tint = rgb(desc->color) * rgb(sky->color);
            const art::TextureData* gradient = desc->texture.empty() ? nullptr : art_.texture(desc->texture);
            if (gradient && gradient->width > 0 && gradient->height > 0 &&
                gradient->rgba.size() >= static_cast<std::size_t>(gradient->width * gradient->height * 4)) {
                f.skyTop = tint * texel(*gradient, 0);
                f.skyHorizon = tint * texel(*gradient, gradient->height - 1);
            } else {
                f.skyTop = tint;
                f.skyHorizon = glm::mix(f.skyTop, Vec3(1), 0.45f);
            }
        } else {
            reportOnce("sky " + sky->name(),
                       "sky material \"" + sky->name() + "\" is not in the art; the sky is plain");
        }
    }

    // Shadows around where the driver looks.
    f.shadows = preset.shadowDistance > 0;
    // With a shadow distance of 60 and a longer far clip the radius is 36, the centre lies 21.6
    // ahead of the camera and the light's eye 72 from that centre. The depth range of 144 then
    // puts the centre in the middle.
    if (f.shadows) {
        const float radius = std::min(preset.shadowDistance, far) * 0.6f;
        const Vec3 centre = f.cameraPosition + eye.forward() * radius * 0.6f;
        // lookAt needs an up vector that is not parallel to the view, so a sun almost straight
        // overhead uses z instead of y.
        const Vec3 up = std::abs(f.sunDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        const glm::mat4 lightView = glm::lookAt(centre + f.sunDirection * radius * 2.0f, centre, up);
        const glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
        f.shadowViewProj = lightProjection * lightView;
        // Maps clip space from -1..1 to the 0..1 of texture coordinates and stored depth: -1
        // becomes 0 and 1 becomes 1.
        const glm::mat4 bias =
            glm::translate(glm::mat4(1), Vec3(0.5f)) * glm::scale(glm::mat4(1), Vec3(0.5f));
        f.shadowMatrix = bias * f.shadowViewProj;
    }

    // Instanced groups of what is in view.
    std::map<std::tuple<GpuMesh*, int, const Material*>, std::size_t> groupIndex;
    for (const Frame::Item& item : f.items) {
        if (!inside(f.planes, item.bounds)) {
            ++stats_.culled;
            continue;
        }
        const float d = glm::distance(item.bounds.centre, f.cameraPosition) - item.bounds.radius;
        // Uses the same size and distance limits as the small batches, so detail disappears under
        // one rule on both paths.
        if (item.bounds.radius < kSmallRadius && d > f.detailDistance) {
            ++stats_.culled;
            continue;
        }
        const auto& subMeshes = item.mesh->data->subMeshes;
        for (std::size_t s = 0; s < subMeshes.size() && s < item.renderer->materials.size(); ++s) {
            const Material* material = item.renderer->materials[s].get();
            const art::MaterialDesc* desc = descFor(material, item.renderer->gameObject());
            if (!desc) continue;
            auto [it, fresh] =
                groupIndex.emplace(std::tuple{item.mesh, static_cast<int>(s), material}, f.groups.size());
            // The map stored the size of f.groups just before this push, which is the new group's
            // index. An index is kept because growth of the vector moves its elements.
            if (fresh) f.groups.push_back({item.mesh, static_cast<int>(s), material, desc, {}, 0, 1e30f});
            DrawGroup& g = f.groups[it->second];
            g.models.push_back(item.model);
            g.nearest = std::min(g.nearest, d);
        }
    }
    f.instanceData.push_back(glm::mat4(1));  // instance 0: the merged batches' identity
    for (DrawGroup& g : f.groups) {
        // Taken before the group's matrices are appended, so it is the position of the first one.
        // Two groups of 3 and 2 start at 1 and 4.
        g.firstInstance = static_cast<int>(f.instanceData.size());
        f.instanceData.insert(f.instanceData.end(), g.models.begin(), g.models.end());
    }
    device_.updateBuffer(instances_, std::as_bytes(std::span(f.instanceData)));

    drawShadows(f);
    device_.beginPass(sceneTarget_, targetW_, targetH_, &background, true);
    drawOpaque(f, false);
    // Between the two lit passes because transparent surfaces blend with what is already there and
    // write no depth, so a sky drawn after them could paint over them.
    drawSky(f);
    drawOpaque(f, true);
    drawLines(f, lines);
    if (sceneTarget_.valid()) device_.blitToWindow(sceneTarget_, targetW_, targetH_, width, height);
}

}  // namespace kerbside

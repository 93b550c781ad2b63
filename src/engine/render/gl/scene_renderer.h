#pragma once
// SceneRenderer: draws the loaded scenes from their active camera. At a scene's first
// frame every switched-on MeshRenderer with no Rigidbody above it is merged with its
// neighbours into one buffer per material and 64-unit square of the town (small pieces
// apart, so they can be left out in the distance); anything else, and any merged piece
// that later moves, switches off or changes material, is drawn instanced, one call per
// mesh part and material. Both are culled against the view; transparent surfaces (glass,
// markings, checkpoints) are drawn last, far to near. The sun casts one shadow map
// around the camera when the quality level allows it; the sky fills what is left and
// the fog reaches it at the far clip.
//
// A mesh or material name the art does not have is logged once with the object's path
// and that object is skipped, never drawn as garbage.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/art/art_source.h"
#include "engine/render/gl/gpu.h"

namespace kerbside {

class Camera;
class Material;
class MeshRenderer;
class Runtime;
class Scene;
class SceneObject;
struct QualityPreset;

// World-space lines the frame draws over the scene (the overlay's zones and paths).
struct DebugLine {
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    Color color;
};

struct SceneFrameStats {
    int staticBatches = 0;    // merged buffers drawn
    int instancedGroups = 0;  // instanced calls
    int culled = 0;           // pieces left out by the view or the detail distance
    int shadowCasters = 0;
};

class SceneRenderer {
  public:
    SceneRenderer(gpu::Device& device, art::ArtSource& art, Log& log);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the 3D view into the window's framebuffer of `width` by `height` pixels.
    void render(Runtime& runtime, int width, int height, const std::vector<DebugLine>& lines);

    // The camera the last frame was drawn from (null: none was switched on).
    const Camera* lastCamera() const { return lastCamera_; }
    const glm::mat4& lastViewProj() const { return lastViewProj_; }
    const SceneFrameStats& stats() const { return stats_; }
    // Frees what the merged scene holds; the next frame merges again.
    void forgetScene();

  private:
    struct GpuMesh;
    struct Piece;
    struct Batch;
    struct DrawGroup;
    struct Frame;

    GpuMesh* meshFor(const std::string& name, const SceneObject& object);
    const art::MaterialDesc* descFor(const Material* material, const SceneObject& object);
    gpu::Texture textureFor(const art::MaterialDesc& desc);
    void reportOnce(const std::string& key, const std::string& message);

    void track(Runtime& runtime);
    void collect(SceneObject& object, Frame& frame);
    void mergeScene(Frame& frame);
    void rebuildBatch(Batch& batch);
    void checkStatics();
    void drawShadows(Frame& frame);
    void drawOpaque(Frame& frame, bool transparent);
    void drawSky(Frame& frame);
    void applyLocalLights(Frame& frame);
    void drawLines(Frame& frame, const std::vector<DebugLine>& lines);
    void applyMaterial(const Material* material, const art::MaterialDesc& desc);
    void ensureTargets(int width, int height, const QualityPreset& preset);

    gpu::Device& device_;
    art::ArtSource& art_;
    Log& log_;

    gpu::Pipeline litOpaque_, litTransparent_, shadow_, sky_, lines_;
    gpu::Shader litShader_, shadowShader_, skyShader_, lineShader_;
    gpu::Buffer instances_, lineVertices_, lineIndices_;
    gpu::Texture white_;
    gpu::Target shadowMap_, sceneTarget_;
    int shadowSize_ = 0, targetW_ = 0, targetH_ = 0;

    std::unordered_map<std::string, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_set<std::string> missingMeshes_;
    std::unordered_map<std::string, gpu::Texture> textures_;
    std::unordered_set<std::string> reported_;

    // The merged scene: the scenes it was made for, its batches, and each merged
    // renderer's record (by its handle), so a moved or switched-off one is taken out.
    std::uint32_t sceneId_ = 0;
    std::uint32_t persistentCount_ = 0;
    bool merged_ = false;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::unordered_map<std::uint64_t, Piece> statics_;
    std::unordered_set<std::uint64_t> demoted_;

    const Camera* lastCamera_ = nullptr;
    glm::mat4 lastViewProj_{1};
    SceneFrameStats stats_;
};

}  // namespace kerbside

// The renderer on a real GL context (Mesa's software one through SDL's offscreen driver,
// no X server): handles, merged and instanced drawing, names the art lacks, emission,
// quality levels. Each test draws a small picture and reads its pixels.

#include <SDL.h>

#include <cstdlib>

#include "app/window/gl_window.h"
#include "engine/render/gl/gpu.h"
#include "engine/render/gl/renderer.h"
#include "engine/render/render.h"
#include "support/headless.h"

namespace kerbside::testing {
namespace {

constexpr int kSize = 64;

// A box and two materials, made here so the test knows every colour it expects.
class TestArt : public art::ArtSource {
  public:
    // Builds a unit cube face by face. Each of the six faces has its own four vertices, because
    // corners shared between faces would need different normals. That makes 24 vertices and, with
    // both windings, 72 indices.
    TestArt() {
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {-1.0f, 1.0f}) {
                // The other two axes follow in cyclic order, so a face along x is spanned by y and
                // z, and a face along z by x and y.
                const Vec3 n = axes[axis] * side, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
                const auto first = static_cast<uint32_t>(box_.vertices.size());
                for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                    box_.vertices.push_back({n * 0.5f + u * (0.5f * a) + v * (0.5f * b), n, {0, 0}, Color{}});
                // Both windings, so the test does not depend on which one faces out.
                for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u})
                    box_.indices.push_back(first + i);
            }
        box_.subMeshes = {{0, static_cast<uint32_t>(box_.indices.size())}};
        box_.bounds = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        red_.color = {0.5f, 0, 0, 1};
        // The glow is grey, so it also raises the green and blue channels that the red base colour
        // leaves at zero.
        red_.emission = {0.5f, 0.5f, 0.5f, 1};
        sky_.color = {0, 0, 1, 1};
        // White, so the texture's colour comes through unchanged.
        painted_.color = {1, 1, 1, 1};
        painted_.texture = "green";
        green_.width = green_.height = 1;
        green_.rgba = {0, 255, 0, 255};
    }
    // Pointers returned here refer to members, so they last as long as this object. An unknown
    // name gives null, which the renderer has to cope with.
    const art::MeshData* mesh(std::string_view name) override {
        if (name == "broken") {
            broken_ = box_;
            // Claims 75 indices where 72 exist. 75 still divides by three, so only the range check
            // can refuse it.
            broken_.subMeshes = {{0, static_cast<uint32_t>(box_.indices.size() + 3)}};
            return &broken_;
        }
        return name == "box" ? &box_ : nullptr;
    }
    const art::TextureData* texture(std::string_view name) override {
        return name == "green" ? &green_ : nullptr;
    }
    const art::MaterialDesc* material(std::string_view name) override {
        if (name == "Red") return &red_;
        if (name == "Painted") return &painted_;
        if (name == "Sky") return &sky_;
        return nullptr;
    }

  private:
    art::MeshData box_, broken_;
    art::MaterialDesc red_, sky_, painted_;
    art::TextureData green_;
};

class RendererTest : public HeadlessTest {
  protected:
    void SetUp() override {
        // SDL picks its video driver when video starts, so this must be set before the window is
        // opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string why;
        ASSERT_TRUE(window.open({kSize, kSize, false, true, false}, why)) << why;
        // The renderer needs the GL context that opening the window creates.
        renderer = std::make_unique<Renderer>(runtime.log(), art, window.es());
        ASSERT_TRUE(renderer->drawOffscreen(kSize, kSize));
        // A pure blue sky makes the blue channel the sign that nothing covers the middle of the
        // picture.
        runtime.service<RenderSettings>().setSkybox(runtime.assets().get<Material>("Sky"));
        // A camera at the origin looking along +z, a box 4 units ahead.
        SceneObject& eye = scene.createObject("Eye");
        eye.addComponent<Camera>();
        box = &scene.createObject("Box");
        box->transform().setLocalPosition({0, 0, 4});
        MeshRenderer& r = box->addComponent<MeshRenderer>();
        r.mesh = "box";
        r.materials = {runtime.assets().get<Material>("Red")};
    }
    // Releases the renderer's GL resources while the window and its context still exist.
    void TearDown() override { renderer.reset(); }

    // The centre pixel of a fresh frame.
    std::array<int, 3> centre() {
        renderer->renderFrame(runtime, kSize, kSize, nullptr);
        const std::vector<std::uint8_t> pixels = renderer->readPixels(kSize, kSize);
        // Four bytes per pixel, row by row: (32 * 64 + 32) * 4 = 8320 is the red byte of pixel 32,
        // 32.
        const std::size_t at = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    // Members are destroyed in reverse order, so the renderer goes before the window and the art
    // it was built with.
    TestArt art;
    GlWindow window;
    std::unique_ptr<Renderer> renderer;
    SceneObject* box = nullptr;
};

// The first frame merges the still box into a static batch. Once it has moved, the merged copy
// would show it in the old place, so it has to leave the batch and be drawn instanced.
TEST_F(RendererTest, AMergedBoxThatMovesAwayIsDrawnWhereItIsNow) {
    const auto before = centre();
    EXPECT_GT(before[0], 40) << "the red box fills the middle, in the shade";
    EXPECT_LT(before[2], 40);
    EXPECT_EQ(renderer->lastCounts().scene.staticBatches, 1) << "a still box is merged";

    box->transform().setLocalPosition({0, 50, 4});  // far above the view
    const auto after = centre();
    EXPECT_GT(after[2], 150) << "the sky shows where the box was";
    box->transform().setLocalPosition({0, 0, 6});
    const auto back = centre();
    EXPECT_GT(back[0], 40) << "the moved box is drawn instanced where it now is";
    EXPECT_EQ(renderer->lastCounts().scene.staticBatches, 0);
    EXPECT_EQ(renderer->lastCounts().scene.instancedGroups, 1);
}

TEST_F(RendererTest, ASwitchedOffBoxIsNotDrawn) {
    // One frame is drawn first so that the box is already merged when it is switched off.
    centre();
    box->setActive(false);
    EXPECT_GT(centre()[2], 150);
    box->setActive(true);
    EXPECT_GT(centre()[0], 40);
}

TEST_F(RendererTest, EmissionGlowsOnlyWhileItsKeywordIsOn) {
    const auto plain = centre();
    runtime.assets().get<Material>("Red")->enableKeyword("_EMISSION");
    const auto glowing = centre();
    // Green is compared because the red material has none of its own, so a rise there can only
    // come from the glow.
    EXPECT_GT(glowing[1], plain[1] + 60) << "the grey glow adds to every channel";
    runtime.assets().get<Material>("Red")->disableKeyword("_EMISSION");
    // Switching the keyword off must restore exactly the same pixel, with nothing left over from
    // the glowing frame.
    EXPECT_EQ(centre(), plain);
}

TEST_F(RendererTest, ATexturedMaterialShowsItsTexture) {
    box->getComponent<MeshRenderer>()->materials = {runtime.assets().get<Material>("Painted")};
    const auto painted = centre();
    EXPECT_GT(painted[1], 60) << "green from the texture";
    EXPECT_LT(painted[0], 20);
    EXPECT_LT(painted[2], 20);
}

TEST_F(RendererTest, NamesTheArtLacksAreLoggedOnceWithTheObjectAndSkipped) {
    SceneObject& odd = scene.createObject("Odd");
    odd.addComponent<MeshRenderer>().mesh = "nope/nothing";
    SceneObject& unpainted = scene.createObject("Unpainted");
    auto& r = unpainted.addComponent<MeshRenderer>();
    r.mesh = "box";
    r.materials = {runtime.assets().get<Material>("NoSuchPaint")};
    // Moved aside, spanning x from 2.5 to 3.5, so that it cannot cover the red box in the middle.
    unpainted.transform().setLocalPosition({3, 0, 4});
    // The first of two frames. The missing names are met in both, yet each may be logged only
    // once.
    centre();
    EXPECT_GT(centre()[0], 40) << "the rest of the scene is drawn";
    EXPECT_EQ(runtime.log().count("MeshRenderer on /Odd: the art has no mesh \"nope/nothing\""), 1);
    EXPECT_EQ(runtime.log().count("MeshRenderer on /Unpainted: the art has no material \"NoSuchPaint\""), 1);
}

TEST_F(RendererTest, AMeshWhosePartsRunPastItsIndicesIsRefused) {
    box->getComponent<MeshRenderer>()->mesh = "broken";
    EXPECT_GT(centre()[2], 150) << "nothing drawn, the sky shows";
    EXPECT_TRUE(
        runtime.log().contains("mesh \"broken\": sub-mesh 0 is not whole triangles inside its indices"));
}

TEST_F(RendererTest, TheQualityLevelDecidesShadows) {
    QualitySettings& quality = runtime.service<QualitySettings>();
    quality.setQualityLevel(1);
    centre();
    // Level 1 casts no shadows at all, while level 5 must have at least one caster.
    EXPECT_EQ(renderer->lastCounts().scene.shadowCasters, 0);
    quality.setQualityLevel(5);
    centre();
    EXPECT_GT(renderer->lastCounts().scene.shadowCasters, 0);
}

// Thirty rounds change the size every frame, from 32 by 24 up to 61 by 53, and alternate between
// levels 5 and 1. Buffers or targets replaced without being freed would raise the live count.
TEST_F(RendererTest, ResizingAndChangingLevelsLeaveNoResourcesBehind) {
    QualitySettings& quality = runtime.service<QualitySettings>();
    centre();
    const int settled = renderer->liveGpuResources();
    for (int round = 0; round < 30; ++round) {
        quality.setQualityLevel(round % 2 ? 1 : 5);
        renderer->renderFrame(runtime, 32 + round, 24 + round, nullptr);
    }
    quality.setQualityLevel(5);
    // Back at the original size, so the count is compared with a like frame.
    centre();
    EXPECT_EQ(renderer->liveGpuResources(), settled);
}

// A handle is a slot index plus a generation. The second buffer takes over the first one's slot,
// so the index alone would let the old handle reach the new buffer; the generation tells them
// apart.
TEST_F(RendererTest, HandlesToDestroyedResourcesAreRefusedNotUsed) {
    gpu::Device device(runtime.log(), window.es());
    const std::byte bytes[16] = {};
    const gpu::Buffer first = device.makeBuffer(gpu::BufferKind::Vertex, gpu::Usage::Stream, bytes, "first");
    device.destroy(first);
    const gpu::Buffer second =
        device.makeBuffer(gpu::BufferKind::Vertex, gpu::Usage::Stream, bytes, "second");
    EXPECT_EQ(first.index, second.index) << "the slot is used again";
    EXPECT_NE(first, second) << "with a new generation";
    device.updateBuffer(first, bytes);
    // The second stale update checks that the message is logged once, not on every call.
    device.updateBuffer(first, bytes);
    EXPECT_EQ(runtime.log().count("GPU: a buffer update named a buffer that is gone"), 1);
    device.destroy(first);  // a stale handle destroys nothing
    // Still one live resource: the stale destroy has not freed the second buffer, which shares its
    // slot.
    EXPECT_EQ(device.liveResources(), 1);
    device.destroy(second);
    EXPECT_EQ(device.liveResources(), 0);
}

TEST_F(RendererTest, ABadShaderIsLoggedWithItsNameAndGivesNoHandle) {
    gpu::Device device(runtime.log(), window.es());
    // Only the fragment text is wrong, so the log entry must name that stage as well as the
    // shader.
    const gpu::Shader s =
        device.makeShader("void main() { gl_Position = vec4(0.0); }", "this is not GLSL", "broken");
    EXPECT_FALSE(s.valid());
    EXPECT_TRUE(runtime.log().contains("GPU: shader broken, fragment stage"));
}

}  // namespace
}  // namespace kerbside::testing

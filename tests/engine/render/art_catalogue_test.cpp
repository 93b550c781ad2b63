// The game's art catalogue: every entry makes a sound piece (the table tests), a broken
// catalogue is refused with the entry and field named, pieces are made once, and the
// pieces that must line up (a sign's face on its plate, a lit lens on its signal) do.

#include <cmath>
#include <set>

#include "engine/render/art/art_catalogue.h"
#include "support/headless.h"
#include "support/source_tree.h"

namespace kerbside::testing {
namespace {

using art::ArtCatalogue;
using art::MeshData;
using art::TextureData;

ArtCatalogue& gameCatalogue() {
    static std::unique_ptr<ArtCatalogue> catalogue = [] {
        std::string error;
        auto made = ArtCatalogue::load(art::gameArtFile(testing::sourceTree() / "content"), &error);
        if (!made) throw std::runtime_error(error);
        return made;
    }();
    return *catalogue;
}

// Triangles a piece may have: the town is drawn on a software renderer as well.
constexpr std::size_t kTriangleBudget = 2500;

// Everything a renderer relies on, reported as one list of faults.
std::vector<std::string> meshFaults(const MeshData& m) {
    std::vector<std::string> faults;
    auto fault = [&](std::string what) { faults.push_back(std::move(what)); };
    if (m.vertices.empty() || m.indices.empty()) fault("no triangles");
    if (m.indices.size() % 3) fault("index count not a multiple of 3");
    if (m.indices.size() / 3 > kTriangleBudget) fault(std::to_string(m.indices.size() / 3) + " triangles");
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) return {"index " + std::to_string(i) + " out of range"};
    // Sub-meshes follow each other without gaps, cover every index, none empty.
    uint32_t next = 0;
    for (std::size_t s = 0; s < m.subMeshes.size(); ++s) {
        if (m.subMeshes[s].firstIndex != next)
            fault("sub-mesh " + std::to_string(s) + " does not follow the last");
        if (m.subMeshes[s].indexCount == 0 || m.subMeshes[s].indexCount % 3)
            fault("sub-mesh " + std::to_string(s) + " is empty or ragged");
        next = m.subMeshes[s].firstIndex + m.subMeshes[s].indexCount;
    }
    if (next != m.indices.size())
        fault("sub-meshes cover " + std::to_string(next) + " of " + std::to_string(m.indices.size()) +
              " indices");
    Vec3 lo{1e30f}, hi{-1e30f};
    for (const art::Vertex& v : m.vertices) {
        if (!std::isfinite(v.position.x + v.position.y + v.position.z)) fault("vertex not finite");
        if (std::abs(glm::length(v.normal) - 1) > 1e-3f) fault("normal not of unit length");
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    if (glm::length(lo - m.bounds.min) > 1e-5f || glm::length(hi - m.bounds.max) > 1e-5f)
        fault("bounds are not the vertices' box");
    // The front of every triangle, by its winding, is the side its normals point to.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const art::Vertex& a = m.vertices[m.indices[t]];
        const art::Vertex& b = m.vertices[m.indices[t + 1]];
        const art::Vertex& c = m.vertices[m.indices[t + 2]];
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(n) < 1e-9f) {
            fault("triangle " + std::to_string(t / 3) + " has no area");
        } else if (glm::dot(n, a.normal + b.normal + c.normal) <= 0) {
            fault("triangle " + std::to_string(t / 3) + " faces away from its normals");
        }
        if (faults.size() > 5) break;
    }
    return faults;
}

TEST(ArtCatalogueTest, EveryMeshEntryMakesASoundMesh) {
    ArtCatalogue& art = gameCatalogue();
    ASSERT_GT(art.meshNames().size(), 50u);
    for (const std::string& name : art.meshNames()) {
        const MeshData* mesh = art.mesh(name);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_THAT(meshFaults(*mesh), ::testing::IsEmpty()) << name;
    }
}

// A generator's defaults are values it accepts, and alone make a sound piece: an entry
// may give nothing but the generator's name.
TEST(ArtCatalogueTest, EveryGeneratorWorksWithItsDefaults) {
    const nlohmann::json none = nlohmann::json::object();
    for (const art::MeshGenerator& g : art::meshGenerators()) {
        for (const art::ParamSpec& spec : g.params)
            EXPECT_EQ(art::checkParam(spec, spec.fallback), std::nullopt) << g.name << "." << spec.name;
        EXPECT_THAT(meshFaults(g.make(art::Params(none, g.params))), ::testing::IsEmpty()) << g.name;
    }
    for (const art::TextureGenerator& g : art::textureGenerators()) {
        for (const art::ParamSpec& spec : g.params)
            EXPECT_EQ(art::checkParam(spec, spec.fallback), std::nullopt) << g.name << "." << spec.name;
        const TextureData t = g.make(art::Params(none, g.params));
        EXPECT_EQ(t.rgba.size(), static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4)
            << g.name;
    }
}

TEST(ArtCatalogueTest, EveryTextureEntryMakesAPaintedTexture) {
    ArtCatalogue& art = gameCatalogue();
    for (const std::string& name : art.textureNames()) {
        const TextureData* t = art.texture(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->width, 0) << name;
        ASSERT_GT(t->height, 0) << name;
        ASSERT_EQ(t->rgba.size(),
                  static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4)
            << name;
        std::set<uint32_t> colours;
        for (std::size_t i = 0; i < t->rgba.size() && colours.size() < 3; i += 4)
            colours.insert(uint32_t(t->rgba[i]) << 16 | uint32_t(t->rgba[i + 1]) << 8 | t->rgba[i + 2]);
        EXPECT_GE(colours.size(), 2u) << name << " is one flat colour";
    }
}

TEST(ArtCatalogueTest, EveryMaterialIsDrawable) {
    ArtCatalogue& art = gameCatalogue();
    for (const std::string& name : art.materialNames()) {
        const art::MaterialDesc* m = art.material(name);
        ASSERT_NE(m, nullptr) << name;
        if (!m->texture.empty()) EXPECT_NE(art.texture(m->texture), nullptr) << name;
        EXPECT_EQ(m->transparent, m->color.a < 1) << name << ": see-through colour and blending go together";
    }
}

// The pixel of a texture at (u, v), as 0xRRGGBB.
uint32_t pixel(const TextureData& t, float u, float v) {
    const int x = std::min(t.width - 1, static_cast<int>(u * static_cast<float>(t.width)));
    const int y = std::min(t.height - 1, static_cast<int>(v * static_cast<float>(t.height)));
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    return uint32_t(t.rgba[i]) << 16 | uint32_t(t.rgba[i + 1]) << 8 | t.rgba[i + 2];
}

TEST(ArtCatalogueTest, SignFacesShowTheirShapeColoursAndNumbers) {
    ArtCatalogue& art = gameCatalogue();
    struct Case {
        const char* texture;
        float u, v;
        uint32_t colour;
    };
    // Points read off real signs: the rim, the ground, the ink of a digit.
    const Case cases[] = {
        {"signs/limit-30", 0.5f, 0.06f, 0xc8102e},  // red rim at the top
        {"signs/limit-30", 0.5f, 0.2f, 0xffffff},   // white ground inside it
        {"signs/stop", 0.5f, 0.18f, 0xc8102e},      // red octagon
        {"signs/no-entry", 0.5f, 0.5f, 0xffffff},   // the white bar across the middle
        {"signs/no-entry", 0.5f, 0.2f, 0xc8102e},
        {"signs/ahead-only", 0.2f, 0.5f, 0x1f5fbf},  // blue round mandatory sign
        {"signs/yield", 0.5f, 0.2f, 0xc8102e},       // the inverted triangle's red top edge
        {"signs/yield", 0.5f, 0.4f, 0xffffff},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixel(*art.texture(c.texture), c.u, c.v), c.colour)
            << c.texture << " at " << c.u << ", " << c.v;
    // Every limit the rules know has its own sign, and no two read the same.
    std::set<std::vector<uint8_t>> faces;
    for (int limit : {30, 40, 50, 60, 70, 80, 100}) {
        ASSERT_NE(art.material("Sign" + std::to_string(limit)), nullptr) << limit;
        faces.insert(art.texture(art.material("Sign" + std::to_string(limit))->texture)->rgba);
    }
    EXPECT_EQ(faces.size(), 7u);
}

TEST(ArtCatalogueTest, PartsThatMustMeetDo) {
    ArtCatalogue& art = gameCatalogue();
    // A sign's face is its first sub-mesh, facing the road, with the texture laid on it.
    for (const char* sign :
         {"signs/octagon", "signs/round", "signs/triangle-down", "signs/triangle-up", "signs/square"}) {
        const MeshData& m = *art.mesh(sign);
        ASSERT_GE(m.subMeshes.size(), 2u) << sign;
        for (uint32_t i = m.subMeshes[0].firstIndex;
             i < m.subMeshes[0].firstIndex + m.subMeshes[0].indexCount; ++i) {
            const art::Vertex& v = m.vertices[m.indices[i]];
            EXPECT_GT(v.normal.z, 0.99f) << sign;
            EXPECT_TRUE(v.uv.x >= -1e-4f && v.uv.x <= 1.0001f && v.uv.y >= -1e-4f && v.uv.y <= 1.0001f)
                << sign;
            // It reads the right way round for a driver facing it (looking along -z, with
            // -x on the right): the texture's left column is at +x, its top row at the top.
            const float width = m.bounds.max.x - m.bounds.min.x, centre = 2.2f;  // the signs' height
            EXPECT_NEAR(v.uv.x, 0.5f - v.position.x / width, 0.02f) << sign;
            EXPECT_NEAR(v.uv.y, 0.5f - (v.position.y - centre) / width, 0.02f) << sign;
        }
    }
    // Each lit lens lies just in front of its face on the signal, red on top.
    const MeshData& signal = *art.mesh("street/signal");
    ASSERT_EQ(signal.subMeshes.size(), 4u);
    float lastY = 1e9f;
    for (int lamp = 0; lamp < 3; ++lamp) {
        const char* names[] = {"street/signal-red", "street/signal-yellow", "street/signal-green"};
        const art::Bounds lens = art.mesh(names[lamp])->bounds;
        const art::SubMesh face = signal.subMeshes[static_cast<std::size_t>(lamp + 1)];
        const art::Vertex& onFace = signal.vertices[signal.indices[face.firstIndex]];
        EXPECT_NEAR((lens.min.y + lens.max.y) / 2, onFace.position.y, 1e-4f) << names[lamp];
        EXPECT_GT(lens.min.z, onFace.position.z) << names[lamp];
        EXPECT_LT(lens.min.z - onFace.position.z, 0.02f) << names[lamp];
        EXPECT_LT(onFace.position.y, lastY);
        lastY = onFace.position.y;
    }
    // Cars have a sub-mesh per lamp; those with wheels stand on them at y = 0.
    for (const char* car : {"cars/hatchback", "cars/van", "cars/bus", "cars/learner"}) {
        const MeshData& whole = *art.mesh(car);
        const MeshData& body = *art.mesh(std::string(car) + "/body");
        EXPECT_EQ(whole.subMeshes.size(), 7u) << car;
        EXPECT_EQ(body.subMeshes.size(), 7u) << car;
        EXPECT_NEAR(whole.bounds.min.y, 0, 1e-4f) << car;
        EXPECT_GT(body.bounds.min.y, 0.05f) << car << ": a body without wheels floats over the road";
        EXPECT_LT(body.subMeshes[3].indexCount, whole.subMeshes[3].indexCount) << car;
        EXPECT_GT(whole.bounds.max.z, 0) << car;
        EXPECT_NEAR(whole.bounds.max.x, -whole.bounds.min.x, 1e-4f) << car << " is not symmetric";
    }
}

TEST(ArtCatalogueTest, PiecesAreMadeOnceAndUnknownNamesReadNull) {
    ArtCatalogue& art = gameCatalogue();
    EXPECT_EQ(art.mesh("primitives/cube"), art.mesh("primitives/cube"));
    EXPECT_EQ(art.texture("signs/stop"), art.texture("signs/stop"));
    EXPECT_EQ(art.mesh("primitives/teapot"), nullptr);
    EXPECT_EQ(art.texture("signs/teapot"), nullptr);
    EXPECT_EQ(art.material("Teapot"), nullptr);
    EXPECT_EQ(art.mesh(""), nullptr);
    // The primitives keep the sizes scenes were placed with.
    EXPECT_NEAR(art.mesh("primitives/plane")->bounds.max.x, 5, 1e-5f);
    EXPECT_NEAR(art.mesh("primitives/cylinder")->bounds.max.y, 1, 1e-5f);
    EXPECT_NEAR(art.mesh("primitives/cube")->bounds.max.z, 0.5f, 1e-5f);
    EXPECT_NEAR(art.mesh("primitives/sphere")->bounds.min.x, -0.5f, 1e-5f);
}

TEST(ArtCatalogueTest, ABrokenCatalogueIsRefusedNamingEntryAndField) {
    struct Case {
        const char* text;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"[1, 2]", {"art.json: not a JSON object"}},
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"generator": "teapot"}}})",
         {"art.json: mesh \"a\": unknown generator \"teapot\" (one of box, "}},
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"size": [1, 1, 1]}}})",
         {"mesh \"a\": has no \"generator\""}},
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"generator": "box", "colour": 3}}})",
         {"mesh \"a\": field \"colour\": box has no such parameter (it has size)"}},
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"generator": "cylinder", "segments": 2}}})",
         {"mesh \"a\": field \"segments\": must be a whole number from 3 to 64"}},
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"generator": "box", "size": [1, -1, 1]}}})",
         {"mesh \"a\": field \"size\": every number must be from 0.001"}},
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"generator": "sign", "shape": "star"}}})",
         {"mesh \"a\": field \"shape\": must be one of octagon, circle"}},
        {R"({"format": "kerbside-art/1", "textures": {"t": {"generator": "signFace", "text": "30%"}}})",
         {"texture \"t\": field \"text\": holds '%', which the sign letters cannot draw"}},
        {R"({"format": "kerbside-art/1", "textures": {"t": {"generator": "signFace", "rim": "#red"}}})",
         {"texture \"t\": field \"rim\": must be a colour"}},
        {R"({"format": "kerbside-art/1", "materials": {"M": {"texture": "signs/none"}}})",
         {"material \"M\": field \"texture\": must name a texture of the catalogue"}},
        {R"({"format": "kerbside-art/1", "materials": {"M": {"colour": "#ffffff"}}})",
         {"material \"M\": field \"colour\": a material has color, texture"}},
        {R"({"format": "kerbside-art/2", "mesh": {}})",
         {"art.json: format: must be \"kerbside-art/1\"", "art.json: mesh: unknown key"}},
        // Every fault is told, not only the first.
        {R"({"format": "kerbside-art/1", "meshes": {"a": {"generator": "box", "size": 1}, "b": {"generator": "plane", "divisions": 0}}})",
         {"mesh \"a\": field \"size\": must be a list of 3 numbers", "mesh \"b\": field \"divisions\""}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ArtCatalogue::parse(c.text, "art.json", &error), nullptr) << c.text;
        for (const std::string& said : c.said) EXPECT_THAT(error, ::testing::HasSubstr(said)) << c.text;
    }
    std::string error;
    EXPECT_EQ(ArtCatalogue::load("/nonexistent/art/catalogue.json", &error), nullptr);
    EXPECT_THAT(error,
                ::testing::HasSubstr("/nonexistent/art/catalogue.json: cannot read the art catalogue"));
}

TEST(ArtCatalogueTest, TheGameArtLoadsFromAFolderWithTheCatalogueInIt) {
    std::string error;
    std::unique_ptr<art::ArtSource> art = art::loadGameArt(testing::sourceTree() / "content", &error);
    ASSERT_NE(art, nullptr) << error;
    EXPECT_NE(art->material("SignStop"), nullptr);
    EXPECT_EQ(art::loadGameArt("/nonexistent", &error), nullptr);
}

}  // namespace
}  // namespace kerbside::testing

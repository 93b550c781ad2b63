// The stand-in art: every name today's scenes use makes a well-formed piece; other
// names read as null, as the catalogue's would.

#include <gtest/gtest.h>

#include "engine/render/gl/stand_in_art.h"

namespace kerbside::testing {
namespace {

// Looks up meshes, materials and textures by name on an art::StandInArt made afresh in each test.
// A table pairs mesh names with their expected sub-mesh count and feeds one parameterised check
// that indices, sub-mesh ranges and bounds agree. Two plain tests then cover names that must read
// as null and what a material's name decides about it.
struct MeshCase {
    const char* name;
    std::size_t subMeshes;
};

class StandInMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(StandInMeshTest, IsWellFormed) {
    art::StandInArt art;
    const art::MeshData* mesh = art.mesh(GetParam().name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->subMeshes.size(), GetParam().subMeshes);
    EXPECT_EQ(mesh->indices.size() % 3, 0u);
    for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
    // The end of the ranges seen so far. Two sub-meshes of 30 and 6 indices would have to start at
    // 0 and 30 and end at 36, the size of the index list, so a gap, an overlap or an uncovered
    // tail fails.
    uint32_t covered = 0;
    for (const art::SubMesh& s : mesh->subMeshes) {
        EXPECT_EQ(s.firstIndex, covered) << "sub-meshes follow each other";
        covered += s.indexCount;
    }
    EXPECT_EQ(covered, mesh->indices.size());
    // The bounds must enclose the vertices but may be looser: a box larger than the mesh passes.
    for (const art::Vertex& v : mesh->vertices) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(v.position[axis], mesh->bounds.min[axis]);
            EXPECT_LE(v.position[axis], mesh->bounds.max[axis]);
        }
    }
    // Compares addresses, not contents: a second lookup must hand back the same object.
    EXPECT_EQ(art.mesh(GetParam().name), mesh) << "made once and kept";
}

INSTANTIATE_TEST_SUITE_P(Names, StandInMeshTest,
                         ::testing::Values(MeshCase{"primitives/cube", 1}, MeshCase{"primitives/plane", 1},
                                           MeshCase{"primitives/cylinder", 1}, MeshCase{"primitives/sphere", 1},
                                           MeshCase{"primitives/arrow", 1}, MeshCase{"people/walker", 1},
                                           MeshCase{"cars/learner", 4}, MeshCase{"cars/hatchback", 4}));

TEST(StandInArtTest, UnknownNamesReadAsNull) {
    art::StandInArt art;
    for (const char* name : {"", "primitives/", "primitives/torus", "cars/", "roads/straight"})
        EXPECT_EQ(art.mesh(name), nullptr) << name;
    // CarBody needs its number: bare, or with a letter in the number's place, it is unknown, while
    // CarBody0 is a material.
    for (const char* name : {"", "Nothing", "CarBody", "CarBodyX", "Building-1", "Sign"})
        EXPECT_EQ(art.material(name), nullptr) << name;
    EXPECT_EQ(art.texture("anything"), nullptr);
}

TEST(StandInArtTest, MaterialsFollowTheirNames) {
    art::StandInArt art;
    ASSERT_NE(art.material("CarGlass"), nullptr);
    EXPECT_TRUE(art.material("CarGlass")->transparent);
    EXPECT_FALSE(art.material("Asphalt")->transparent);
    EXPECT_GT(art.material("BrakeLight3")->emission.r, 0.5f) << "brake lights can glow";
    EXPECT_TRUE(art.material("LampRed")->unlit);
    EXPECT_GT(art.material("LampRed")->color.r, 0.9f);
    EXPECT_GT(art.material("SkyDefault")->color.b, art.material("SkyDefault")->color.r);
    EXPECT_NE(art.material("SkyBuilding"), nullptr);
    EXPECT_NE(art.material("CarBody0")->color, art.material("CarBody1")->color) << "cars differ by number";
}

}  // namespace
}  // namespace kerbside::testing

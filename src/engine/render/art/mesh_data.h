#pragma once
// The art as plain data, made by the game itself from content/art/catalogue.json:
// triangle meshes, RGBA textures and material descriptions. Nothing here touches GL,
// so headless runs, the scene builder and tests can make and check every piece; the
// windowed renderer uploads what it needs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kerbside::art {

// One vertex of a lit mesh. `color` multiplies the material's colour, so one mesh can
// carry painted parts (a sign's rim, a lamp's housing) without extra sub-meshes.
struct Vertex {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0, 0};
    Color color{};
};

// Axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
};

// Triangles (three indices each, counter-clockwise seen from the front) split into
// sub-meshes: sub-mesh i is drawn with the renderer's i-th material.
struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // at least one when the mesh has triangles
    Bounds bounds;
};

// Tightly packed RGBA8, rows from the top.
struct TextureData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// How a material is drawn when a scene names it ("material:SignStop"). `texture` names
// a catalogue texture or is empty; `emission` is the glow colour shown while the
// material's "_EMISSION" keyword is on; `transparent` materials are blended (glass,
// road markings laid over asphalt).
struct MaterialDesc {
    Color color{};
    std::string texture;
    Color emission{0, 0, 0, 1};
    bool transparent = false;
    bool unlit = false;  // sky, lamps' lit faces, screen-space markers
};

}  // namespace kerbside::art

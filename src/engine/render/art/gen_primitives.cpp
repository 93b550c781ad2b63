// Primitives, sized as scenes have always placed them: a unit cube and a sphere of
// diameter 1 about the origin, a 10 x 10 plane facing up (or any size, its texture
// repeating every `tile` units), a cylinder of diameter 1 from
// y = -1 to 1, and the destination arrow pointing along +z.

#include "engine/render/art/generator.h"
#include "engine/render/art/mesh_builder.h"

namespace kerbside::art {
namespace {

MeshData box(const Params& p) {
    MeshBuilder b;
    const Vec3 half = p.vec3("size") * 0.5f;
    b.box(-half, half);
    return b.finish();
}

MeshData plane(const Params& p) {
    MeshBuilder b;
    const Vec2 size = p.vec2("size");
    const int n = p.integer("divisions");
    const float tile = p.number("tile");
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            const float x0 = size.x * (static_cast<float>(i) / n - 0.5f),
                        x1 = size.x * (static_cast<float>(i + 1) / n - 0.5f);
            const float z0 = size.y * (static_cast<float>(k) / n - 0.5f),
                        z1 = size.y * (static_cast<float>(k + 1) / n - 0.5f);
            // Seen from above with +z at the top, the texture reads the right way up;
            // with a tile size the texture repeats every `tile` units instead of stretching.
            auto uv = [&](float x, float z) {
                return tile > 0 ? Vec2{x / tile, -z / tile} : Vec2{x / size.x + 0.5f, 0.5f - z / size.y};
            };
            b.quad({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, uv(x0, z0), uv(x0, z1), uv(x1, z1),
                   uv(x1, z0));
        }
    }
    return b.finish();
}

MeshData cylinder(const Params& p) {
    MeshBuilder b;
    const float h = p.number("height");
    b.cylinder({0, -h / 2, 0}, p.number("radius"), h, p.integer("segments"));
    return b.finish();
}

MeshData sphere(const Params& p) {
    MeshBuilder b;
    const float r = p.number("radius");
    b.sphere({0, 0, 0}, {r, r, r}, p.integer("rings"), p.integer("segments"));
    return b.finish();
}

// A flat arrow with a thickness: a shaft and a head, seen from above pointing +z.
MeshData arrow(const Params& p) {
    MeshBuilder b;
    const float length = p.number("length"), width = p.number("width"), t = p.number("thickness");
    const float head = length * 0.45f, shaft = width * 0.4f;
    // The head as a triangle slab, the shaft as a box; both lie on x-z.
    const float zHead = length / 2 - head;
    b.box({-shaft / 2, -t / 2, -length / 2}, {shaft / 2, t / 2, zHead});
    const Vec3 tip{0, 0, length / 2}, left{-width / 2, 0, zHead}, right{width / 2, 0, zHead};
    const Vec3 up{0, t / 2, 0};
    b.triangle(left + up, tip + up, right + up);
    b.triangle(left - up, right - up, tip - up);
    b.quad(left - up, left + up, right + up, right - up);
    b.quad(right - up, right + up, tip + up, tip - up);
    b.quad(tip - up, tip + up, left + up, left - up);
    return b.finish();
}

}  // namespace

void addPrimitiveGenerators(std::vector<MeshGenerator>& out) {
    out.push_back({"box", {vec3("size", {1, 1, 1}, 0.001)}, box});
    out.push_back({"plane",
                   {vec2("size", {10, 10}, 0.001), integer("divisions", 1, 1, 16), num("tile", 0, 0, 1000)},
                   plane});
    out.push_back({"cylinder",
                   {num("radius", 0.5, 0.001), num("height", 2, 0.001), integer("segments", 16, 3, 64)},
                   cylinder});
    out.push_back({"sphere",
                   {num("radius", 0.5, 0.001), integer("rings", 8, 2, 32), integer("segments", 12, 3, 64)},
                   sphere});
    out.push_back(
        {"arrow", {num("length", 2, 0.01), num("width", 1.2, 0.01), num("thickness", 0.25, 0.001)}, arrow});
}

}  // namespace kerbside::art

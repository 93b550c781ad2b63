// Street furniture, each standing on its origin: street lamps, traffic signals with a
// face per colour, the lit lenses the junctions switch on, road signs of every shape,
// and the barriers and cones of road works. Signs and signals face +z: a scene turns
// them toward the drivers they speak to.

#include <cmath>

#include "engine/render/art/generator.h"
#include "engine/render/art/mesh_builder.h"
#include "engine/render/art/sign_shapes.h"

namespace kerbside::art {

namespace {

// Signal geometry, shared by the signal and its lenses so a lens sits on its face.
struct SignalLayout {
    float poleHeight, lensRadius;
    float lensY(int slot) const {
        return poleHeight + lensRadius * (1.3f + 2.6f * static_cast<float>(2 - slot));
    }
    float frontZ() const { return lensRadius * 1.4f; }
};

SignalLayout signalLayout(const Params& p) {
    return {p.number("poleHeight"), p.number("lensRadius")};
}

MeshData streetLamp(const Params& p) {
    MeshBuilder b;
    const float h = p.number("height"), arm = p.number("arm");
    b.subMesh(0);
    b.cylinder({0, 0, 0}, 0.09f, h, 8);
    b.box({-0.05f, h - 0.12f, -0.05f}, {0.05f, h - 0.02f, arm});
    b.box({-0.22f, h - 0.2f, arm - 0.5f}, {0.22f, h, arm + 0.1f});
    b.subMesh(1);
    // The glowing underside of the head, facing down onto the road.
    b.quad({-0.18f, h - 0.21f, arm - 0.45f}, {0.18f, h - 0.21f, arm - 0.45f}, {0.18f, h - 0.21f, arm + 0.05f},
           {-0.18f, h - 0.21f, arm + 0.05f});
    return b.finish();
}

// Pole and housing (sub-mesh 0) and one face per lamp: red (1), yellow (2), green (3).
MeshData trafficSignal(const Params& p) {
    MeshBuilder b;
    const SignalLayout s = signalLayout(p);
    const float r = s.lensRadius, top = s.lensY(0) + r * 1.3f, bottom = s.lensY(2) - r * 1.3f;
    b.subMesh(0);
    b.cylinder({0, 0, 0}, 0.07f, s.poleHeight, 8);
    b.box({-r * 1.4f, bottom, -r * 0.6f}, {r * 1.4f, top, s.frontZ() - 0.01f});
    for (int slot = 0; slot < 3; ++slot)  // visors over each lamp
        b.box({-r * 1.1f, s.lensY(slot) + r * 1.05f, s.frontZ() - 0.01f},
              {r * 1.1f, s.lensY(slot) + r * 1.15f, s.frontZ() + r * 0.8f});
    for (int slot = 0; slot < 3; ++slot) {
        b.subMesh(static_cast<std::size_t>(slot + 1));
        b.discZ({0, s.lensY(slot), s.frontZ()}, r, 12);
    }
    return b.finish();
}

// A lit lens for one slot, a little in front of the signal's dark face.
MeshData signalLens(const Params& p) {
    MeshBuilder b;
    const SignalLayout s = signalLayout(p);
    const std::string which = p.text("lamp");
    const int slot = which == "red" ? 0 : which == "yellow" ? 1 : 2;
    b.discZ({0, s.lensY(slot), s.frontZ() + 0.005f}, s.lensRadius * 1.02f, 12);
    return b.finish();
}

// The face (sub-mesh 0, the sign's own material) and the post and grey back (1).
MeshData sign(const Params& p) {
    MeshBuilder b;
    const float r = p.number("size") / 2, h = p.number("height"), t = p.number("thickness");
    const std::vector<Vec2> outline = signOutline(p.text("shape"), r);
    b.subMesh(0);
    {
        std::vector<Vec2> face = outline;
        MeshBuilder plate;
        plate.slab(face, -t / 2, t / 2, r);
        MeshData made = plate.finish();
        // Only the front of the slab is the face; raise it to the sign's height.
        for (std::size_t i = 0; i + 2 < made.indices.size(); i += 3) {
            const Vertex& v = made.vertices[made.indices[i]];
            if (v.normal.z < 0.5f) continue;
            const Vertex* tri[3] = {&made.vertices[made.indices[i]], &made.vertices[made.indices[i + 1]],
                                    &made.vertices[made.indices[i + 2]]};
            auto at = [&](const Vertex* x) { return x->position + Vec3{0, h, 0}; };
            b.triangle(at(tri[0]), at(tri[1]), at(tri[2]), tri[0]->uv, tri[1]->uv, tri[2]->uv);
        }
    }
    b.subMesh(1);
    {
        MeshBuilder plate;
        plate.slab(outline, -t / 2, t / 2 - 0.002f, r);
        MeshData made = plate.finish();
        for (std::size_t i = 0; i + 2 < made.indices.size(); i += 3) {
            const Vertex& v = made.vertices[made.indices[i]];
            if (v.normal.z > 0.5f) continue;  // the front is the face above
            auto at = [&](std::size_t k) { return made.vertices[made.indices[k]].position + Vec3{0, h, 0}; };
            b.triangle(at(i), at(i + 1), at(i + 2));
        }
    }
    b.cylinder({0, 0, -t / 2 - 0.04f}, 0.04f, h, 6);
    return b.finish();
}

// A road-works barrier: two legs and a board striped red and white.
MeshData barrier(const Params& p) {
    MeshBuilder b;
    const float length = p.number("length"), h = p.number("height");
    const int stripes = std::max(2, static_cast<int>(std::round(length / 0.35f)));
    const float w = length / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        b.setColor(i % 2 ? Color{1, 1, 1, 1} : Color{0.85f, 0.1f, 0.1f, 1});
        const float x0 = -length / 2 + w * static_cast<float>(i);
        b.box({x0, h - 0.3f, -0.03f}, {x0 + w, h, 0.03f});
    }
    b.setColor({0.25f, 0.25f, 0.25f, 1});
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * (length / 2 - 0.1f);
        b.box({x - 0.04f, 0, -0.25f}, {x + 0.04f, h - 0.3f, 0.25f});
    }
    return b.finish();
}

MeshData trafficCone(const Params& p) {
    MeshBuilder b;
    const float h = p.number("height"), r = p.number("radius");
    b.setColor({0.15f, 0.15f, 0.15f, 1});
    b.box({-r * 1.3f, 0, -r * 1.3f}, {r * 1.3f, 0.04f, r * 1.3f});
    b.setColor({1, 0.45f, 0.05f, 1});
    b.cone({0, 0.04f, 0}, r, h - 0.04f, 10);
    b.setColor({1, 1, 1, 1});
    // A white reflective band, a thin cylinder just outside the cone halfway up.
    const float y = h * 0.45f, band = r * (1 - 0.45f) + 0.005f;
    b.cylinder({0, y, 0}, band, h * 0.12f, 10, false);
    return b.finish();
}

}  // namespace

void addStreetGenerators(std::vector<MeshGenerator>& out) {
    out.push_back({"streetLamp", {num("height", 6, 1, 30), num("arm", 1.5, 0.1, 10)}, streetLamp});
    out.push_back({"trafficSignal",
                   {num("poleHeight", 2.6, 0.5, 10), num("lensRadius", 0.14, 0.03, 1)},
                   trafficSignal});
    out.push_back({"signalLens",
                   {num("poleHeight", 2.6, 0.5, 10), num("lensRadius", 0.14, 0.03, 1),
                    text("lamp", "red", {"red", "yellow", "green"})},
                   signalLens});
    out.push_back({"sign",
                   {text("shape", "circle", signShapes()), num("size", 0.8, 0.1, 5),
                    num("height", 2.2, 0.3, 10), num("thickness", 0.04, 0.005, 0.5)},
                   sign});
    out.push_back({"barrier", {num("length", 2, 0.5, 10), num("height", 1, 0.4, 3)}, barrier});
    out.push_back({"cone", {num("height", 0.7, 0.2, 2), num("radius", 0.18, 0.05, 1)}, trafficCone});
}

}  // namespace kerbside::art

// Cars, standing on their origin with the front toward +z: a lower body and a cabin
// drawn as side profiles across the car's width, glass on the cabin, and every lamp a
// sub-mesh of its own so that each can have its material (and glow) switched alone:
//
//   0 paint   1 brake lights   2 glass   3 tyres, bumpers and sills
//   4 headlamps   5 reversing lights   6 indicators (both sides: hazard lights are both)
//
// A car with `wheels` false leaves its wheels to the scene (the driven car's wheels are
// objects of their own that steer and spin); "carWheel" is that wheel.

#include <algorithm>

#include "engine/render/art/generator.h"
#include "engine/render/art/mesh_builder.h"

namespace kerbside::art {
namespace {

struct Shape {
    float length, width, clearance, beltline, roof, bonnet, windscreen, boot, rearWindow;
    float wheelbase, wheelRadius, wheelWidth, cabinWidth;
    int rearAxles;
};

Shape shapeOf(const Params& p) {
    return {p.number("length"),     p.number("width"),     p.number("clearance"),   p.number("beltline"),
            p.number("roof"),       p.number("bonnet"),    p.number("windscreen"),  p.number("boot"),
            p.number("rearWindow"), p.number("wheelbase"), p.number("wheelRadius"), p.number("wheelWidth"),
            p.number("cabinWidth"), p.integer("rearAxles")};
}

// A rectangle of a lamp on the front (+z) or back (-z) face.
void lamp(MeshBuilder& b, float z, float x0, float x1, float y0, float y1) {
    const Vec3 out{0, 0, z > 0 ? 1.0f : -1.0f};
    for (float side : {-1.0f, 1.0f})
        b.quadFacing({side * x0, y0, z}, {side * x1, y0, z}, {side * x1, y1, z}, {side * x0, y1, z}, out);
}

void wheel(MeshBuilder& b, const Shape& s, float x, float z) {
    b.cylinderX({x, s.wheelRadius, z}, s.wheelRadius, s.wheelWidth, 12);
}

MeshData car(const Params& p) {
    const Shape s = shapeOf(p);
    MeshBuilder b;
    const float L = s.length / 2, W = s.width / 2;
    const float shoulder = s.clearance + (s.beltline - s.clearance) * 0.7f;
    const float frontBase = L - s.bonnet, rearBase = -L + s.boot;
    const float roofFront = frontBase - s.windscreen;
    const float roofRear = std::min(rearBase + s.rearWindow, roofFront - 0.1f);
    const float cw = W * s.cabinWidth;

    b.subMesh(0);
    b.prismX({{-L, s.clearance},
              {L, s.clearance},
              {L, shoulder},
              {L - 0.12f, s.beltline},
              {-L + 0.08f, s.beltline},
              {-L, shoulder}},
             -W, W);
    b.prismX({{rearBase, s.beltline}, {frontBase, s.beltline}, {roofFront, s.roof}, {roofRear, s.roof}}, -cw,
             cw);

    b.subMesh(1);
    const float lampTop = shoulder - 0.04f, lampBottom = shoulder - 0.2f, back = -L - 0.005f,
                front = L + 0.005f;
    lamp(b, back, W - 0.34f, W - 0.08f, lampBottom, lampTop);

    b.subMesh(2);
    {
        const float g = cw * 0.92f, lift = 0.012f;
        auto onSlope = [&](Vec2 from, Vec2 to, float towardZ) {
            const Vec2 d = to - from;
            Vec3 out = glm::normalize(Vec3{0, std::abs(d.x), towardZ * std::abs(d.y)});
            const Vec3 a{-g, from.y, from.x}, c{g, to.y, to.x};
            b.quadFacing(a + out * lift, Vec3{g, from.y, from.x} + out * lift, c + out * lift,
                         Vec3{-g, to.y, to.x} + out * lift, out);
        };
        onSlope({frontBase - 0.05f, s.beltline + 0.04f}, {roofFront + 0.04f, s.roof - 0.05f}, 1);
        onSlope({rearBase + 0.05f, s.beltline + 0.04f}, {roofRear - 0.04f, s.roof - 0.05f}, -1);
        // Side windows: the cabin's profile drawn in a little.
        const float y0 = s.beltline + 0.05f, y1 = s.roof - 0.06f;
        const float t = (y1 - s.beltline) / std::max(0.01f, s.roof - s.beltline);
        const float f0 = frontBase - 0.1f, f1 = frontBase + (roofFront - frontBase) * t - 0.05f;
        const float r0 = rearBase + 0.1f, r1 = rearBase + (roofRear - rearBase) * t + 0.05f;
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (cw + lift);
            b.quadFacing({x, y0, r0}, {x, y0, f0}, {x, y1, f1}, {x, y1, r1}, {side, 0, 0});
        }
    }

    b.subMesh(3);
    b.box({-W - 0.01f, s.clearance - 0.02f, L - 0.06f}, {W + 0.01f, s.clearance + 0.14f, L + 0.04f});
    b.box({-W - 0.01f, s.clearance - 0.02f, -L - 0.04f}, {W + 0.01f, s.clearance + 0.14f, -L + 0.06f});
    if (p.flag("wheels")) {
        const float x = W - s.wheelWidth / 2 + 0.02f, zf = s.wheelbase / 2, zr = -s.wheelbase / 2;
        for (float side : {-1.0f, 1.0f}) {
            wheel(b, s, side * x, zf);
            wheel(b, s, side * x, zr);
            if (s.rearAxles > 1) wheel(b, s, side * x, zr + s.wheelRadius * 2.2f);
        }
    }

    b.subMesh(4);
    lamp(b, front, W - 0.42f, W - 0.12f, lampBottom, lampTop);
    b.subMesh(5);
    lamp(b, back, W - 0.5f, W - 0.36f, lampBottom, lampTop);
    b.subMesh(6);
    lamp(b, front, W - 0.1f, W - 0.01f, lampBottom, lampTop);
    lamp(b, back, W - 0.34f, W - 0.08f, lampBottom - 0.1f, lampBottom - 0.02f);
    return b.finish();
}

// One wheel, its axle along x through the origin: a tyre (0) and a hub (1).
MeshData carWheel(const Params& p) {
    MeshBuilder b;
    const float r = p.number("radius"), w = p.number("width");
    b.subMesh(0);
    b.cylinderX({0, 0, 0}, r, w, 14);
    b.subMesh(1);
    b.cylinderX({0, 0, 0}, r * 0.6f, w + 0.02f, 10);
    return b.finish();
}

// A small glowing blob for a lamp a scene switches on and off (an indicator flashing).
MeshData lampGlow(const Params& p) {
    MeshBuilder b;
    const float r = p.number("radius");
    b.sphere({0, 0, 0}, {r, r * 0.7f, r * 0.5f}, 4, 8);
    return b.finish();
}

}  // namespace

void addCarGenerators(std::vector<MeshGenerator>& out) {
    out.push_back({"car",
                   {num("length", 4, 2, 14), num("width", 1.75, 1, 3), num("clearance", 0.3, 0.05, 1),
                    num("beltline", 0.95, 0.3, 3), num("roof", 1.45, 0.5, 4), num("bonnet", 1, 0, 6),
                    num("windscreen", 0.7, 0.05, 3), num("boot", 0.6, 0, 6), num("rearWindow", 0.4, 0.05, 3),
                    num("wheelbase", 2.5, 1, 10), num("wheelRadius", 0.32, 0.15, 0.8),
                    num("wheelWidth", 0.22, 0.08, 0.6), num("cabinWidth", 0.9, 0.5, 1),
                    integer("rearAxles", 1, 1, 2), flag("wheels", true)},
                   car});
    out.push_back({"carWheel", {num("radius", 0.3, 0.1, 1), num("width", 0.22, 0.05, 1)}, carWheel});
    out.push_back({"lampGlow", {num("radius", 0.08, 0.01, 1)}, lampGlow});
}

}  // namespace kerbside::art

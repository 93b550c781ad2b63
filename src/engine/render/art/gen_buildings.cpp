// Buildings: a block centred on its origin (as the town places its solid boxes), walls
// with rows of windows on every side and a flat roof with a parapet. Windows are their
// own sub-mesh so that they can shine at night or reflect the sky.

#include <algorithm>
#include <cmath>

#include "engine/render/art/generator.h"
#include "engine/render/art/mesh_builder.h"

namespace kerbside::art {
namespace {

// Window panes on one wall, given by a lower corner, the direction along it (up x out),
// its width and its outward normal.
void windowRows(MeshBuilder& b, Vec3 corner, Vec3 along, Vec3 out, float wallWidth, float height, float floor,
                float bay) {
    const int floors = std::max(1, static_cast<int>(std::floor(height / floor)));
    const int bays = std::max(1, static_cast<int>(std::floor(wallWidth / bay)));
    const float bayWidth = wallWidth / static_cast<float>(bays),
                floorHeight = height / static_cast<float>(floors);
    const Vec3 up{0, 1, 0};
    const Vec3 lift = out * 0.02f;
    for (int f = 0; f < floors; ++f) {
        // The ground floor's windows come lower: shop fronts.
        const float y0 = floorHeight * static_cast<float>(f) + (f == 0 ? 0.4f : 0.3f) * floorHeight;
        const float y1 = floorHeight * static_cast<float>(f) + 0.85f * floorHeight;
        for (int k = 0; k < bays; ++k) {
            const float s0 = bayWidth * (static_cast<float>(k) + 0.2f),
                        s1 = bayWidth * (static_cast<float>(k) + 0.8f);
            const Vec3 a = corner + along * s0 + up * y0 + lift, bb = corner + along * s1 + up * y0 + lift;
            const Vec3 c = corner + along * s1 + up * y1 + lift, d = corner + along * s0 + up * y1 + lift;
            // Seen from outside, `along` runs right to left and up is the texture's top.
            b.quad(a, bb, c, d, {1, 1}, {0, 1}, {0, 0}, {1, 0});
        }
    }
}

MeshData building(const Params& p) {
    MeshBuilder b;
    const Vec3 size = p.vec3("size");
    const Vec3 lo = -size * 0.5f, hi = size * 0.5f;
    const float floor = p.number("floorHeight"), bay = p.number("bayWidth"), parapet = p.number("parapet");

    b.subMesh(0);
    b.box(lo, hi);
    if (parapet > 0) {
        const float t = 0.4f;
        b.box({lo.x, hi.y, lo.z}, {hi.x, hi.y + parapet, lo.z + t});
        b.box({lo.x, hi.y, hi.z - t}, {hi.x, hi.y + parapet, hi.z});
        b.box({lo.x, hi.y, lo.z + t}, {lo.x + t, hi.y + parapet, hi.z - t});
        b.box({hi.x - t, hi.y, lo.z + t}, {hi.x, hi.y + parapet, hi.z - t});
    }

    b.subMesh(1);
    // Each wall from the corner where cross(up, out) starts along it, so the panes face out.
    windowRows(b, {hi.x, lo.y, lo.z}, {-1, 0, 0}, {0, 0, -1}, size.x, size.y, floor, bay);
    windowRows(b, {lo.x, lo.y, hi.z}, {1, 0, 0}, {0, 0, 1}, size.x, size.y, floor, bay);
    windowRows(b, {lo.x, lo.y, lo.z}, {0, 0, 1}, {-1, 0, 0}, size.z, size.y, floor, bay);
    windowRows(b, {hi.x, lo.y, hi.z}, {0, 0, -1}, {1, 0, 0}, size.z, size.y, floor, bay);

    b.subMesh(2);
    // The roof's surface, a hair above the block's own top so it is what is seen.
    b.groundRect(lo.x, lo.z, hi.x, hi.z, hi.y + 0.02f);
    return b.finish();
}

// A tree standing on its origin: a trunk and a crown, coloured by vertex (bark and
// leaves) so one material draws both.
MeshData tree(const Params& p) {
    MeshBuilder b;
    const float trunk = p.number("trunkHeight"), radius = p.number("crownRadius");
    b.setColor(p.color("bark"));
    b.cylinder({0, 0, 0}, p.number("trunkRadius"), trunk + radius * 0.3f, 6);
    b.setColor(p.color("leaves"));
    if (p.text("crown") == "cone") {
        b.cone({0, trunk, 0}, radius, p.number("crownHeight"), 8);
    } else {
        b.sphere({0, trunk + radius * 0.8f, 0}, {radius, p.number("crownHeight") / 2, radius}, 5, 8);
    }
    return b.finish();
}

}  // namespace

void addBuildingGenerators(std::vector<MeshGenerator>& out) {
    out.push_back({"building",
                   {vec3("size", {20, 12, 20}, 1, 500), num("floorHeight", 3.5, 2, 20),
                    num("bayWidth", 4.5, 1, 50), num("parapet", 0.8, 0, 5)},
                   building});
    out.push_back(
        {"tree",
         {num("trunkHeight", 2.2, 0.1, 30), num("trunkRadius", 0.18, 0.02, 3),
          num("crownRadius", 1.8, 0.2, 20), num("crownHeight", 3.6, 0.2, 40),
          text("crown", "round", {"round", "cone"}), color("bark", "#6b4a2b"), color("leaves", "#3f8f3a")},
         tree});
}

}  // namespace kerbside::art

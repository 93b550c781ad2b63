// Road pieces, laid along +z with the road surface at y = 0: a straight road with its
// lane markings, kerbs and pavements (left open where other roads cross it), a zebra
// crossing, and the lines drawn across or along a lane (stop, yield, double, ...).
// Markings float a centimetre over the asphalt so they never fight it for depth; the
// asphalt's texture repeats every `tile` metres.

#include <algorithm>
#include <cmath>

#include "engine/render/art/generator.h"
#include "engine/render/art/mesh_builder.h"

namespace kerbside::art {
namespace {

constexpr float kMarkingLift = 0.01f;

// The stretches of [from, to] left between gaps of `gap` centred on each junction.
std::vector<std::pair<float, float>> stretches(float from, float to, const std::vector<float>& junctions,
                                               float gap) {
    std::vector<float> sorted = junctions;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::pair<float, float>> out;
    float start = from;
    for (float j : sorted) {
        const float end = std::min(j - gap / 2, to);
        if (end > start) out.push_back({start, end});
        start = std::max(start, j + gap / 2);
    }
    if (to > start) out.push_back({start, to});
    return out;
}

// Dashes of `dash` every `period` along each stretch, centred so both ends match.
void dashes(MeshBuilder& b, float x0, float x1, float z0, float z1, float dash, float period) {
    const float length = z1 - z0;
    const int count = static_cast<int>(std::floor((length + period - dash) / period));
    if (count <= 0) return;
    const float used = static_cast<float>(count - 1) * period + dash;
    float z = z0 + (length - used) / 2;
    for (int i = 0; i < count; ++i, z += period) b.groundRect(x0, z, x1, z + dash, kMarkingLift);
}

MeshData road(const Params& p) {
    MeshBuilder b;
    const float length = p.number("length"), width = p.number("width"), pavement = p.number("pavement");
    const float kerb = p.number("kerbHeight"), line = p.number("lineWidth");
    const std::vector<float> junctions = p.numbers("junctions");
    const float half = width / 2, from = -length / 2, to = length / 2;
    const auto open = stretches(from, to, junctions, p.number("kerbGap"));

    b.subMesh(0);
    const float asphaltGap = p.number("asphaltGap");
    for (auto [z0, z1] : asphaltGap > 0 ? stretches(from, to, junctions, asphaltGap)
                                        : std::vector<std::pair<float, float>>{{from, to}})
        b.groundRect(-half, z0, half, z1, 0, p.number("tile"));

    b.subMesh(1);
    const std::string centre = p.text("centreLine");
    for (auto [z0, z1] : open) {
        if (centre == "dashed") dashes(b, -line / 2, line / 2, z0, z1, 3, 9);
        if (centre == "solid") b.groundRect(-line / 2, z0, line / 2, z1, kMarkingLift);
        if (centre == "double") {
            b.groundRect(-line * 1.5f, z0, -line / 2, z1, kMarkingLift);
            b.groundRect(line / 2, z0, line * 1.5f, z1, kMarkingLift);
        }
        if (p.flag("edgeLines")) {
            b.groundRect(-half + 0.3f, z0, -half + 0.3f + line, z1, kMarkingLift);
            b.groundRect(half - 0.3f - line, z0, half - 0.3f, z1, kMarkingLift);
        }
    }

    b.subMesh(2);
    if (pavement > 0) {
        for (auto [z0, z1] : open) {
            for (float side : {-1.0f, 1.0f}) {
                const float inner = side * half, outer = side * (half + pavement);
                const float x0 = std::min(inner, outer), x1 = std::max(inner, outer), bottom = -0.05f;
                b.groundRect(x0, z0, x1, z1, kerb, 2);
                // The kerb's face toward the road and the pavement's outer edge and ends.
                for (float x : {inner, outer}) {
                    const float out = x == inner ? -side : side;
                    b.quadFacing({x, bottom, z0}, {x, bottom, z1}, {x, kerb, z1}, {x, kerb, z0}, {out, 0, 0});
                }
                for (float z : {z0, z1})
                    b.quadFacing({x0, bottom, z}, {x1, bottom, z}, {x1, kerb, z}, {x0, kerb, z},
                                 {0, 0, z == z0 ? -1.0f : 1.0f});
            }
        }
    }
    return b.finish();
}

// Zebra: white bars along the road, side by side across it.
MeshData zebra(const Params& p) {
    MeshBuilder b;
    const float across = p.number("across"), along = p.number("along"), stripe = p.number("stripe");
    const float period = stripe + p.number("gap");
    const int count = std::max(1, static_cast<int>(std::floor((across + p.number("gap")) / period)));
    const float used = static_cast<float>(count) * period - p.number("gap");
    float x = -used / 2;
    for (int i = 0; i < count; ++i, x += period)
        b.groundRect(x, -along / 2, x + stripe, along / 2, kMarkingLift);
    return b.finish();
}

// One line of a lane: across it (stop, yield) or along it (solid, dashed, double).
MeshData roadLine(const Params& p) {
    MeshBuilder b;
    const std::string kind = p.text("kind");
    const float width = p.number("width"), length = p.number("length"), line = p.number("lineWidth");
    if (kind == "stop") {
        b.groundRect(-width / 2, -length / 2, width / 2, length / 2, kMarkingLift);
    } else if (kind == "yield") {
        // A row of triangles pointing at the driver who must give way (toward -z).
        const int teeth = std::max(1, static_cast<int>(std::floor(width / (length * 1.2f))));
        const float tooth = width / static_cast<float>(teeth);
        for (int i = 0; i < teeth; ++i) {
            const float x0 = -width / 2 + tooth * static_cast<float>(i) + tooth * 0.1f;
            const float x1 = x0 + tooth * 0.8f;
            b.triangle({x0, kMarkingLift, length / 2}, {x1, kMarkingLift, length / 2},
                       {(x0 + x1) / 2, kMarkingLift, -length / 2});
        }
    } else if (kind == "solid") {
        b.groundRect(-line / 2, -length / 2, line / 2, length / 2, kMarkingLift);
    } else if (kind == "dashed") {
        dashes(b, -line / 2, line / 2, -length / 2, length / 2, 3, 9);
    } else {  // double
        b.groundRect(-line * 1.5f, -length / 2, -line / 2, length / 2, kMarkingLift);
        b.groundRect(line / 2, -length / 2, line * 1.5f, length / 2, kMarkingLift);
    }
    return b.finish();
}

}  // namespace

void addRoadGenerators(std::vector<MeshGenerator>& out) {
    out.push_back({"road",
                   {num("length", 100, 1), num("width", 12, 1, 100), num("pavement", 3, 0, 20),
                    num("kerbHeight", 0.15, 0, 1), num("lineWidth", 0.15, 0.01, 1), numbers("junctions"),
                    num("kerbGap", 12, 0, 100), num("asphaltGap", 0, 0, 100),
                    text("centreLine", "dashed", {"dashed", "solid", "double", "none"}),
                    flag("edgeLines", true), num("tile", 4, 0.1, 100)},
                   road});
    out.push_back({"zebra",
                   {num("across", 12, 0.5, 100), num("along", 4, 0.2, 20), num("stripe", 0.5, 0.05, 5),
                    num("gap", 0.5, 0.05, 5)},
                   zebra});
    out.push_back(
        {"roadLine",
         {text("kind", "stop", {"stop", "yield", "solid", "dashed", "double"}), num("width", 6, 0.05, 100),
          num("length", 0.4, 0.05, 1000), num("lineWidth", 0.15, 0.01, 1)},
         roadLine});
}

}  // namespace kerbside::art

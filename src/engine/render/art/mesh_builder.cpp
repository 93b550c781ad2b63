/*
 * Builds triangle meshes by appending vertices and indices to one growing mesh. Each shape gets
 * its vertices from vertex(), which stamps the current colour and opens a sub-mesh if none is
 * open, and only then adds indices, so those indices fall inside the open range. Shapes with
 * another axis are built in a simpler position, and the vertices added since the start are then
 * rotated. finish() closes the last range, works out the bounds and leaves the builder empty for
 * the next mesh.
 */
#include "engine/render/art/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside::art {
namespace {

constexpr float kPi = 3.14159265358979f;

// The cross product is perpendicular to the face and follows its winding: (0,0,0), (0,0,1),
// (1,0,1) gives (0,1,0). Corners in one line have a product of length zero, and the upward vector
// then avoids a division by zero.
Vec3 faceNormal(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    return length > 0 ? n / length : Vec3{0, 1, 0};
}

}  // namespace

// The first corner is not repeated at the end, so users must wrap round themselves, as slab does.
// Four sides starting at 45 degrees give a square with its edges along the axes; zero sides give
// an empty list.
std::vector<Vec2> regularPolygon(int sides, float r, float startDegrees) {
    std::vector<Vec2> points;
    for (int i = 0; i < sides; ++i) {
        const float angle =
            (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kPi / 180;
        points.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return points;
}

void MeshBuilder::subMesh(std::size_t index) {
    closeSubMesh();
    // Skipped numbers get empty ranges so that a sub-mesh's position equals its index: subMesh(2)
    // on a new builder adds two empty ones first. An index already passed is not reopened, since
    // the push lands at the end, so calls must go upward.
    while (mesh_.subMeshes.size() < index)
        mesh_.subMeshes.push_back({static_cast<uint32_t>(mesh_.indices.size()), 0});
    mesh_.subMeshes.push_back({static_cast<uint32_t>(mesh_.indices.size()), 0});
    open_ = true;
}

void MeshBuilder::closeSubMesh() {
    if (!open_) return;
    SubMesh& last = mesh_.subMeshes.back();
    // The count is whatever was added since the range opened: firstIndex 36 with 72 indices now
    // gives 36. Until this runs the count stays 0.
    last.indexCount = static_cast<uint32_t>(mesh_.indices.size()) - last.firstIndex;
    open_ = false;
}

// The returned index counts from the start of the whole mesh, not of the sub-mesh. A colour change
// affects only vertices added after it.
uint32_t MeshBuilder::vertex(Vec3 p, Vec3 n, Vec2 uv) {
    if (!open_) subMesh(mesh_.subMeshes.size());
    mesh_.vertices.push_back({p, n, uv, color_});
    return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA, Vec2 uvB, Vec2 uvC, Vec2 uvD) {
    // Only a, b and c decide the normal, so d should lie in their plane. The four vertices are the
    // quad's own, which keeps edges between neighbouring faces sharp.
    const Vec3 n = faceNormal(a, b, c);
    const uint32_t i0 = vertex(a, n, uvA), i1 = vertex(b, n, uvB), i2 = vertex(c, n, uvC),
                   i3 = vertex(d, n, uvD);
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
}

void MeshBuilder::quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) >= 0) {
        quad(a, b, c, d);
    } else {
        // Going a, d, c, b reverses the winding, and the uvs are reordered with it, so each corner
        // keeps the texture point it has in the other branch. A face edge-on to `outward` keeps
        // its given order.
        quad(a, d, c, b, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    }
}

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 uvA, Vec2 uvB, Vec2 uvC) {
    const Vec3 n = faceNormal(a, b, c);
    const uint32_t i0 = vertex(a, n, uvA), i1 = vertex(b, n, uvB), i2 = vertex(c, n, uvC);
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2});
}

void MeshBuilder::groundRect(float x0, float z0, float x1, float z1, float y, float tile) {
    // Seen from above with +x right and +z away, going x0z0 -> x0z1 -> x1z1 turns up.
    auto uv = [&](float x, float z) {
        // With a tile the uv depends only on position, so neighbouring rectangles continue the
        // same pattern: x = 6, z = 3 with tile 2 gives (3, -1.5). Otherwise x0 and x1 must differ,
        // as must z0 and z1, because their differences divide. Swapping just one pair turns the
        // face down.
        return tile > 0 ? Vec2{x / tile, -z / tile} : Vec2{(x - x0) / (x1 - x0), (z1 - z) / (z1 - z0)};
    };
    quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, uv(x0, z0), uv(x0, z1), uv(x1, z1), uv(x1, z0));
}

void MeshBuilder::box(Vec3 lo, Vec3 hi) {
    // Corner i + 4 is corner i moved to hi.z. lo must be below hi on each axis for the faces to
    // point outward. On the four upright faces the second corner lies above the first, so quad's
    // default u runs up the height.
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    quad(p[0], p[3], p[2], p[1]);  // -z
    quad(p[5], p[6], p[7], p[4]);  // +z
    quad(p[4], p[7], p[3], p[0]);  // -x
    quad(p[1], p[2], p[6], p[5]);  // +x
    quad(p[3], p[7], p[6], p[2]);  // +y
    quad(p[0], p[1], p[5], p[4]);  // -y
}

void MeshBuilder::slab(const std::vector<Vec2>& outline, float z0, float z1, float uvRadius) {
    const std::size_t n = outline.size();
    // Fewer than three points enclose no area, and nothing is added.
    if (n < 3) return;
    // v runs down the texture: its first row is the top of the shape. Someone facing
    // the front (looking along -z) has -x on their right, so u runs toward -x there.
    auto uv = [&](Vec2 p) { return Vec2{0.5f - 0.5f * p.x / uvRadius, 0.5f - 0.5f * p.y / uvRadius}; };
    // Front (+z): the outline counter-clockwise in x-y has (b-a)x(c-a) along +z.
    std::vector<uint32_t> front, back;
    for (const Vec2& p : outline) front.push_back(vertex({p.x, p.y, z1}, {0, 0, 1}, uv(p)));
    // A fan from point 0, which covers the shape properly only if it is convex. Five points give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < n; ++i)
        mesh_.indices.insert(mesh_.indices.end(), {front[0], front[i], front[i + 1]});
    // The back needs its own vertices for the opposite normal. Its u is mirrored, and the fan
    // below swaps the last two corners so that it faces -z.
    for (const Vec2& p : outline) back.push_back(vertex({p.x, p.y, z0}, {0, 0, -1}, {1 - uv(p).x, uv(p).y}));
    for (std::size_t i = 1; i + 1 < n; ++i)
        mesh_.indices.insert(mesh_.indices.end(), {back[0], back[i + 1], back[i]});
    for (std::size_t i = 0; i < n; ++i) {
        // The remainder joins the last point to the first. With z0 below z1 and a
        // counter-clockwise outline, an edge going (dx, dy) gets a normal along (dy, -dx), which
        // is outward.
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        quad({a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1});
    }
}

void MeshBuilder::prismX(const std::vector<Vec2>& outlineZY, float x0, float x1) {
    // Remembers where the new vertices begin, so the rotation leaves earlier shapes alone.
    const std::size_t first = mesh_.vertices.size();
    // Built as a slab along w, then (u, v, w) -> (x, y, z) = (-w, v, u): a proper rotation,
    // so every face keeps its winding.
    slab(outlineZY, -x1, -x0, 1);
    for (std::size_t i = first; i < mesh_.vertices.size(); ++i) {
        Vertex& v = mesh_.vertices[i];
        v.position = {-v.position.z, v.position.y, v.position.x};
        v.normal = {-v.normal.z, v.normal.y, v.normal.x};
    }
}

void MeshBuilder::cylinder(Vec3 base, float radius, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The directions serve as positions and as normals, so neighbouring segments agree on the
        // normal at their shared edge and the side shades as round.
        const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        const Vec3 up{0, height, 0};
        // Segments do not share vertices, so the last one can end at u = 1 where the first starts
        // at 0, and the texture closes without running backwards.
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const uint32_t v0 = vertex(base + d0 * radius, d0, {u0, 0}),
                       v1 = vertex(base + d1 * radius, d1, {u1, 0});
        const uint32_t v2 = vertex(base + d1 * radius + up, d1, {u1, 1}),
                       v3 = vertex(base + d0 * radius + up, d0, {u0, 1});
        mesh_.indices.insert(mesh_.indices.end(), {v0, v2, v1, v0, v3, v2});
        if (caps) {
            // The caps repeat the rim positions with vertical normals, which keeps the edge sharp.
            // With caps a segment costs 10 vertices and 4 triangles.
            const uint32_t t = vertex(base + up, {0, 1, 0}, {0.5f, 0.5f});
            const uint32_t t0 =
                vertex(base + up + d0 * radius, {0, 1, 0}, {0.5f + d0.x / 2, 0.5f + d0.z / 2});
            const uint32_t t1 =
                vertex(base + up + d1 * radius, {0, 1, 0}, {0.5f + d1.x / 2, 0.5f + d1.z / 2});
            mesh_.indices.insert(mesh_.indices.end(), {t, t1, t0});
            const uint32_t b = vertex(base, {0, -1, 0}, {0.5f, 0.5f});
            const uint32_t b0 = vertex(base + d0 * radius, {0, -1, 0}, {0.5f + d0.x / 2, 0.5f + d0.z / 2});
            const uint32_t b1 = vertex(base + d1 * radius, {0, -1, 0}, {0.5f + d1.x / 2, 0.5f + d1.z / 2});
            mesh_.indices.insert(mesh_.indices.end(), {b, b0, b1});
        }
    }
}

void MeshBuilder::cylinderX(Vec3 centre, float radius, float width, int segments) {
    const std::size_t first = mesh_.vertices.size();
    // Built round the origin so that the rotation turns it about its own middle; the centre is
    // added afterwards, and to positions only. A width of 0.2 spans -0.1 to 0.1 first in y, then
    // in x.
    cylinder({0, -width / 2, 0}, radius, width, segments);
    // Lay the y axis along x: (x, y, z) -> (y, -x, z) keeps the handedness.
    for (std::size_t i = first; i < mesh_.vertices.size(); ++i) {
        Vertex& v = mesh_.vertices[i];
        v.position = Vec3{v.position.y, -v.position.x, v.position.z} + centre;
        v.normal = {v.normal.y, -v.normal.x, v.normal.z};
    }
}

void MeshBuilder::cone(Vec3 base, float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // The side falls `height` over a run of `radius`, so its normal rises radius / height for each
    // unit outward: radius 1 and height 2 give (1, 0.5), about (0.894, 0.447) once normalised. The
    // height must not be zero.
    const float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const float am = (a0 + a1) / 2;
        const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)},
            dm{std::cos(am), 0, std::sin(am)};
        auto n = [&](Vec3 d) { return glm::normalize(Vec3{d.x, slope, d.z}); };
        const uint32_t v0 = vertex(base + d0 * radius, n(d0), {0, 0}),
                       v1 = vertex(base + d1 * radius, n(d1), {1, 0});
        // The tip has no single normal, so each segment gets its own apex vertex, facing along the
        // middle of that segment.
        const uint32_t apex = vertex(base + Vec3{0, height, 0}, n(dm), {0.5f, 1});
        mesh_.indices.insert(mesh_.indices.end(), {v0, apex, v1});
        const uint32_t b = vertex(base, {0, -1, 0}, {0.5f, 0.5f});
        const uint32_t b0 = vertex(base + d0 * radius, {0, -1, 0}, {0, 0});
        const uint32_t b1 = vertex(base + d1 * radius, {0, -1, 0}, {1, 0});
        mesh_.indices.insert(mesh_.indices.end(), {b, b0, b1});
    }
}

void MeshBuilder::sphere(Vec3 centre, Vec3 radii, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    const uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The loop includes `segments` itself: the last column repeats the first one's position
        // but with u = 1, so the texture does not wrap back across the final strip.
        for (int s = 0; s <= segments; ++s) {
            const float around = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 unit{std::sin(polar) * std::cos(around), std::cos(polar),
                            std::sin(polar) * std::sin(around)};
            const Vec3 p = unit * radii;
            // Dividing by the radii tilts the normal toward the flatter sides: radii (2, 1, 1)
            // turn a 45 degree direction into one along (0.5, 1, 0). Each radius must be non-zero.
            Vec3 n = unit / radii;  // the normal of an ellipsoid
            n = glm::length(n) > 0 ? glm::normalize(n) : unit;
            vertex(centre + p, n,
                   {static_cast<float>(s) / static_cast<float>(segments),
                    1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a and b are neighbours on one ring, c and d lie below them on the next. Adding
            // `first` lets the sphere follow other shapes in the same mesh. Two rings and three
            // segments make 12 vertices and 6 triangles.
            const uint32_t a = first + r * row + s, b = a + 1, c = a + row, d = c + 1;
            // The poles' rings shrink to a point: leave out the triangle with no area.
            if (r != 0) mesh_.indices.insert(mesh_.indices.end(), {a, b, d});
            if (r + 1 != static_cast<uint32_t>(rings)) mesh_.indices.insert(mesh_.indices.end(), {a, d, c});
        }
    }
}

void MeshBuilder::discZ(Vec3 centre, float radius, int segments) {
    segments = std::max(segments, 3);
    const uint32_t middle = vertex(centre, {0, 0, 1}, {0.5f, 0.5f});
    std::vector<uint32_t> rim;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        // Rim vertices can be shared, unlike the cylinder's, because normal and uv are the same at
        // 0 and 360 degrees; the remainder below closes the circle on the first one.
        rim.push_back(vertex(centre + Vec3{std::cos(a), std::sin(a), 0} * radius, {0, 0, 1},
                             {0.5f + std::cos(a) / 2, 0.5f + std::sin(a) / 2}));
    }
    for (int i = 0; i < segments; ++i)
        mesh_.indices.insert(mesh_.indices.end(), {middle, rim[static_cast<std::size_t>(i)],
                                                   rim[static_cast<std::size_t>((i + 1) % segments)]});
}

MeshData MeshBuilder::finish() {
    // Must come before the move, or the last sub-mesh would leave with a count of 0.
    closeSubMesh();
    MeshData out = std::move(mesh_);
    // Resets the moved-from mesh, so the next shape starts again at sub-mesh 0. The current colour
    // is kept.
    mesh_ = {};
    if (!out.vertices.empty()) {
        // Starting from the opposite extremes makes the first vertex replace both corners.
        // lowest() is needed because min() is the smallest positive float. An empty mesh skips
        // this and keeps its default bounds.
        Vec3 lo{std::numeric_limits<float>::max()}, hi{std::numeric_limits<float>::lowest()};
        for (const Vertex& v : out.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        out.bounds = {lo, hi};
    }
    return out;
}

}  // namespace kerbside::art

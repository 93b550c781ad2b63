/*
 * Renders a mesh into an RGBA image on the CPU, with a depth buffer to sort the surfaces. One call
 * does the whole job: it builds the viewer's axes from the yaw, fits the scale to the mesh's
 * bounds, then projects and fills the triangles sub-mesh by sub-mesh. Nothing is kept between
 * calls. The bounds must match the vertices when the mesh comes in, since the centre and the scale
 * are taken from them alone.
 */
#include "mesh_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside::preview {
namespace {

// A colour for each sub-mesh in the order the game's meshes use them (paint, lamps,
// glass, rubber, ...): enough to tell the parts apart.
const Color kPartColours[] = {{0.85f, 0.85f, 0.82f, 1}, {0.9f, 0.15f, 0.12f, 1}, {0.35f, 0.55f, 0.8f, 1},
                              {0.2f, 0.2f, 0.2f, 1},    {1.0f, 0.95f, 0.7f, 1},  {0.95f, 0.95f, 0.95f, 1},
                              {1.0f, 0.6f, 0.1f, 1}};

}  // namespace

art::TextureData viewMesh(const art::MeshData& mesh, int size, float yawDegrees) {
    art::TextureData out{size, size, std::vector<uint8_t>(static_cast<std::size_t>(size * size) * 4, 0)};
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = 235, out.rgba[i + 1] = 238, out.rgba[i + 2] = 242, out.rgba[i + 3] = 255;
    }
    const float yaw = yawDegrees * 3.14159265f / 180, pitch = 30 * 3.14159265f / 180;
    // The viewer looks along `forward`, from above; right and up span the image.
    const Vec3 forward = glm::normalize(Vec3{-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch)});
    // The operand order decides which way round the picture is; swapping it would flip right, and
    // up with it. At yaw 0 forward is (0, -0.5, -0.866) and right is (-1, 0, 0), so world +x runs
    // to the left.
    const Vec3 right = glm::normalize(glm::cross(Vec3{0, 1, 0}, forward));
    const Vec3 up = glm::cross(forward, right);
    const Vec3 centre = (mesh.bounds.min + mesh.bounds.max) * 0.5f;
    // No corner is farther from the centre than half the diagonal, so 0.55 of it leaves a margin
    // at every yaw. A diagonal of 2 at size 256 gives 128 / 1.1, about 116 pixels a unit. The
    // 0.001 floor keeps a mesh without extent from dividing by zero below.
    const float extent = std::max(0.001f, glm::length(mesh.bounds.max - mesh.bounds.min)) * 0.55f;
    const float scale = static_cast<float>(size) / 2 / extent;
    std::vector<float> depth(static_cast<std::size_t>(size * size), std::numeric_limits<float>::max());
    const Vec3 light = glm::normalize(Vec3{0.4f, 1, 0.25f});

    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const art::SubMesh& sub = mesh.subMeshes[s];
        // Sub-meshes beyond the end of the table share its last colour.
        const Color part = kPartColours[std::min<std::size_t>(s, std::size(kPartColours) - 1)];
        for (uint32_t t = sub.firstIndex; t + 2 < sub.firstIndex + sub.indexCount; t += 3) {
            const art::Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                       &mesh.vertices[mesh.indices[t + 2]]};
            // A triangle without area gives a zero normal, which the facing test drops before it
            // could be normalised.
            const Vec3 n = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
            if (glm::dot(n, forward) >= 0) continue;  // facing away
            const float shade = 0.45f + 0.55f * std::max(0.0f, glm::dot(glm::normalize(n), light));
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3 d = v[k]->position - centre;
                // Image rows run downwards, hence the minus for y; z keeps the distance along the
                // view for the depth test.
                p[k] = {static_cast<float>(size) / 2 + glm::dot(d, right) * scale,
                        static_cast<float>(size) / 2 - glm::dot(d, up) * scale, glm::dot(d, forward)};
            }
            const Color vc = v[0]->color;
            const float minX = std::max(0.0f, std::floor(std::min({p[0].x, p[1].x, p[2].x})));
            const float maxX = std::min(static_cast<float>(size - 1), std::ceil(std::max({p[0].x, p[1].x, p[2].x})));
            const float minY = std::max(0.0f, std::floor(std::min({p[0].y, p[1].y, p[2].y})));
            const float maxY = std::min(static_cast<float>(size - 1), std::ceil(std::max({p[0].y, p[1].y, p[2].y})));
            const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            if (std::abs(area) < 1e-6f) continue;
            for (float y = minY; y <= maxY; ++y) {
                for (float x = minX; x <= maxX; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    // Dividing by the signed area makes the weights positive inside for either
                    // winding on screen. For corners (0,0), (4,0), (0,4) the area is 16, and the
                    // pixel centre (0.5,0.5) gets 0.75, 0.125 and 0.125.
                    const float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
                    const float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
                    const float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x);
                    if (z >= depth[at]) continue;
                    depth[at] = z;
                    auto byte = [](float c) { return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255); };
                    out.rgba[at * 4] = byte(part.r * vc.r * shade);
                    out.rgba[at * 4 + 1] = byte(part.g * vc.g * shade);
                    out.rgba[at * 4 + 2] = byte(part.b * vc.b * shade);
                }
            }
        }
    }
    return out;
}

}  // namespace kerbside::preview

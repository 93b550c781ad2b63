/*
 * Draws meshes into one RGBA image in software, each placed by its own world matrix. The
 * constructor fixes the view axes and scale and clears the image and the depth buffer. Every
 * draw() call then adds to those same two buffers, so meshes hide each other by depth whatever
 * order they are drawn in, and image() can be read after any of them. Nothing clears the buffers
 * again: a new picture needs a new Raster.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside::preview {
namespace {

Color sample(const art::TextureData& t, Vec2 uv) {
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(t.width)), 0, t.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(t.height)), 0, t.height - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
    return {t.rgba[i] / 255.0f, t.rgba[i + 1] / 255.0f, t.rgba[i + 2] / 255.0f, t.rgba[i + 3] / 255.0f};
}

}  // namespace

// The scale comes from the width alone, so the height only decides how much is seen vertically. At
// 800 by 600 with an extent of 2 it is 200 pixels a unit, and the picture covers 4 by 3 units.
Raster::Raster(int width, int height, const View& view)
    : width_(width),
      height_(height),
      centre_(view.centre),
      scale_(static_cast<float>(width) / 2 / std::max(0.001f, view.extent)),
      image_{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height) * 4, 255)},
      depth_(static_cast<std::size_t>(width * height), std::numeric_limits<float>::max()) {
    for (std::size_t i = 0; i < image_.rgba.size(); i += 4)
        image_.rgba[i] = 225, image_.rgba[i + 1] = 232, image_.rgba[i + 2] = 240;
    const float yaw = glm::radians(view.yawDegrees), pitch = glm::radians(view.pitchDegrees);
    forward_ = glm::normalize(
        Vec3{-std::sin(yaw) * std::cos(pitch), -std::sin(pitch), -std::cos(yaw) * std::cos(pitch)});
    // Looking straight down has no "up" from the world's y: use the view's own +z.
    const Vec3 worldUp = std::abs(forward_.y) > 0.999f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    // With world y nearly parallel to forward this product would shrink towards zero and could not
    // be normalised. Straight down, the substitute gives right = (1, 0, 0) and up = (0, 0, 1),
    // whatever the yaw.
    right_ = glm::normalize(glm::cross(worldUp, forward_));
    up_ = glm::cross(forward_, right_);
}

// Paints pair with sub-meshes by index; a sub-mesh with no paint at its index is not drawn.
void Raster::draw(const art::MeshData& mesh, const glm::mat4& world, const std::vector<Paint>& paints) {
    const Vec3 light = glm::normalize(Vec3{0.4f, 1, 0.25f});
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling:
    // with a scale of (2, 1, 1), the normal (1, 1, 0) turns into (0.5, 1, 0). The world matrix
    // must be invertible for this.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    for (std::size_t s = 0; s < mesh.subMeshes.size() && s < paints.size(); ++s) {
        const Paint& paint = paints[s];
        const art::SubMesh& sub = mesh.subMeshes[s];
        for (uint32_t t = sub.firstIndex; t + 2 < sub.firstIndex + sub.indexCount; t += 3) {
            const art::Vertex* v[3] = {&mesh.vertices[mesh.indices[t]], &mesh.vertices[mesh.indices[t + 1]],
                                       &mesh.vertices[mesh.indices[t + 2]]};
            Vec3 w[3];
            for (int k = 0; k < 3; ++k) w[k] = Vec3(world * glm::vec4(v[k]->position, 1));
            Vec3 n = glm::cross(w[1] - w[0], w[2] - w[0]);
            // A mirroring matrix, such as a scale of (-1, 1, 1), reverses the winding; without
            // this the front faces would be dropped and the back faces drawn.
            if (glm::determinant(glm::mat3(world)) < 0) n = -n;
            if (glm::dot(n, forward_) >= 0 || glm::length(n) == 0) continue;  // facing away
            // The light uses the first vertex's stored normal for the whole triangle, while the
            // facing test above uses the winding. Shade runs from 0.5 to 1.
            const float shade =
                0.5f + 0.5f * std::max(0.0f, glm::dot(glm::normalize(normals * v[0]->normal), light));
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3 d = w[k] - centre_;
                p[k] = {static_cast<float>(width_) / 2 + glm::dot(d, right_) * scale_,
                        static_cast<float>(height_) / 2 - glm::dot(d, up_) * scale_, glm::dot(d, forward_)};
            }
            const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            if (std::abs(area) < 1e-9f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
            const int x1 =
                std::min(width_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
            const int y1 =
                std::min(height_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    const float b0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
                    const float b1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
                    const float b2 = 1 - b0 - b1;
                    if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                    const float z = b0 * p[0].z + b1 * p[1].z + b2 * p[2].z;
                    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                           static_cast<std::size_t>(x);
                    // On equal depth the surface drawn first stays.
                    if (z >= depth_[at]) continue;
                    depth_[at] = z;
                    Color c = paint.colour;
                    if (paint.texture) {
                        const Color tc =
                            sample(*paint.texture, v[0]->uv * b0 + v[1]->uv * b1 + v[2]->uv * b2);
                        // The texture tints the paint's colour. Alpha is never written to the
                        // image, so every pixel stays opaque.
                        c = {c.r * tc.r, c.g * tc.g, c.b * tc.b, c.a};
                    }
                    const Color& vc = v[0]->color;
                    auto byte = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255); };
                    image_.rgba[at * 4] = byte(c.r * vc.r * shade);
                    image_.rgba[at * 4 + 1] = byte(c.g * vc.g * shade);
                    image_.rgba[at * 4 + 2] = byte(c.b * vc.b * shade);
                }
            }
        }
    }
}

}  // namespace kerbside::preview

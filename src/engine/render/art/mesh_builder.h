#pragma once
// MeshBuilder: the few shapes every generator puts together (quads, boxes, prisms,
// cylinders, spheres), appended to one mesh in sub-mesh order. A face is front where
// (b - a) x (c - a) points along its normal; every helper keeps that, so a generator
// only says where a shape goes, never which way round its corners are.

#include <vector>

#include "engine/render/art/mesh_data.h"

namespace kerbside::art {

class MeshBuilder {
  public:
    // Starts sub-mesh `index` (drawn with material `index`); sub-meshes come in order.
    void subMesh(std::size_t index);

    void setColor(const Color& c) { color_ = c; }
    const Color& color() const { return color_; }

    // Four corners in order round the face; the normal is worked out from them.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 uvA = {0, 0}, Vec2 uvB = {1, 0}, Vec2 uvC = {1, 1},
              Vec2 uvD = {0, 1});
    // The same, turned round when needed so the face looks toward `outward`.
    void quadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);
    void triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 uvA = {0, 0}, Vec2 uvB = {1, 0}, Vec2 uvC = {0.5f, 1});
    // A flat rectangle lying on y = `y`, seen from above: x from x0 to x1, z from z0 to z1.
    // Its uv is its place in units of `tile` (the texture repeats), or 0..1 across it.
    void groundRect(float x0, float z0, float x1, float z1, float y, float tile = 0);
    // Axis-aligned box, every face outward.
    void box(Vec3 min, Vec3 max);
    // A flat convex polygon (points counter-clockwise in its own x-y, seen from +z) lifted
    // into a slab from z0 to z1: front face at z1 facing +z, back at z0, sides outward.
    // The front face's uv maps the polygon's x-y square [-r, r] onto the texture as
    // someone facing it sees it: the top edge (y = r) on the texture's first row, the
    // texture's left on +x (their left, since they look along -z).
    void slab(const std::vector<Vec2>& outline, float z0, float z1, float uvRadius);
    // The same slab with its outline in the z-y plane (points as (z, y), counter-clockwise
    // with z the first axis) stretched across x from x0 to x1: a car body's side profile.
    void prismX(const std::vector<Vec2>& outlineZY, float x0, float x1);
    // Upright cylinder (y axis) with caps, `segments` sides.
    void cylinder(Vec3 baseCentre, float radius, float height, int segments, bool caps = true);
    // Cylinder lying along x (a wheel), centred on `centre`.
    void cylinderX(Vec3 centre, float radius, float width, int segments);
    // Cone, base on y = base.y, apex above.
    void cone(Vec3 baseCentre, float radius, float height, int segments);
    void sphere(Vec3 centre, Vec3 radii, int rings, int segments);
    // A flat disc facing +z (a lamp's lens), centred on `centre`.
    void discZ(Vec3 centre, float radius, int segments);

    // Triangles so far, and the finished mesh with its bounds.
    std::size_t triangleCount() const { return mesh_.indices.size() / 3; }
    MeshData finish();

  private:
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv);
    void closeSubMesh();

    MeshData mesh_;
    Color color_{};
    bool open_ = false;
};

// The polygon of a regular shape with `sides` corners on radius r, the first corner at
// `startDegrees` (0 = +x), counter-clockwise.
std::vector<Vec2> regularPolygon(int sides, float r, float startDegrees);

}  // namespace kerbside::art

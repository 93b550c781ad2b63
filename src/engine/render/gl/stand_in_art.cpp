/*
 * Builds simple meshes and flat materials in code, chosen by name. mesh() and material() look in
 * their own map first; on a miss they call makeMesh() or makeMaterial() and keep the result, so a
 * known name is built once. A MeshBuilder gathers the shapes: a sub-mesh must be begun before the
 * first shape, and finish() comes last because it moves the mesh out. The returned pointers belong
 * to the StandInArt and stay valid as long as it lives, since its maps are only added to.
 */
#include "engine/render/gl/stand_in_art.h"

#include <cmath>
#include <optional>

namespace kerbside::art {

namespace {

constexpr float kPi = 3.14159265358979f;

// Builds meshes a box or a ring at a time; each part joins the sub-mesh in progress.
struct MeshBuilder {
    MeshData mesh;

    void beginSubMesh() {
        // Starts at the current end of the index list with a count of 0, which the shapes then
        // raise. They add to the last sub-mesh, so one must exist before any shape is drawn.
        mesh.subMeshes.push_back({static_cast<uint32_t>(mesh.indices.size()), 0});
    }
    uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv = {0, 0}) {
        mesh.vertices.push_back({p, n, uv, Color{}});
        // The index counts from the start of the whole mesh, not of the sub-mesh.
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    // a, b, c, d run clockwise on a right-handed drawing; in the game's left-handed world
    // that is counter-clockwise seen from the side the normal points to.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        mesh.indices.insert(mesh.indices.end(), {a, c, b, a, d, c});
        // Keeps the count in step with the six indices just added; without it the new triangles
        // would fall outside the sub-mesh's range.
        mesh.subMeshes.back().indexCount += 6;
    }
    void box(Vec3 centre, Vec3 size) {
        const Vec3 h = size * 0.5f;
        const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int axis = 0; axis < 3; ++axis) {
            for (float side : {-1.0f, 1.0f}) {
                // Faces do not share corners, because each needs its own normal: a box adds 24
                // vertices and 36 indices.
                const Vec3 n = axes[axis] * side;
                // The next two axes in cyclic order, so that u x v is the face's axis: for y they
                // are z and x.
                const Vec3 u = axes[(axis + 1) % 3];
                const Vec3 v = axes[(axis + 2) % 3];
                // The product is taken per component, so only the half size along this axis
                // remains: a box 2 high has its top face 1 above the centre.
                const Vec3 c = centre + n * h;
                const Vec3 du = u * h, dv = v * h;
                // u x v = n for side +1; swap for -1 to stay counter-clockwise.
                const Vec3 a = side > 0 ? du : dv, b = side > 0 ? dv : du;
                const uint32_t i0 = vertex(c - a - b, n, {0, 0});
                const uint32_t i1 = vertex(c + a - b, n, {1, 0});
                const uint32_t i2 = vertex(c + a + b, n, {1, 1});
                const uint32_t i3 = vertex(c - a + b, n, {0, 1});
                quad(i0, i1, i2, i3);
            }
        }
    }
    // `base` is the centre of the bottom ring. The top is closed and the bottom left open. One
    // side takes 7 vertices and 9 indices, so 12 sides make 84 and 108.
    void cylinder(Vec3 base, float radius, float height, int sides) {
        for (int i = 0; i < sides; ++i) {
            const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
            // Angles start at +z and turn towards +x. The two edges of a side carry their own
            // outward normals, so light blends round the curve instead of showing flat strips.
            const Vec3 n0{std::sin(a0), 0, std::cos(a0)}, n1{std::sin(a1), 0, std::cos(a1)};
            const uint32_t b0 = vertex(base + n0 * radius, n0), b1 = vertex(base + n1 * radius, n1);
            const uint32_t t1 = vertex(base + n1 * radius + Vec3{0, height, 0}, n1);
            const uint32_t t0 = vertex(base + n0 * radius + Vec3{0, height, 0}, n0);
            quad(b1, b0, t0, t1);
            const Vec3 up{0, 1, 0};
            // The rim points are added again with an upward normal; sharing the side's vertices
            // would smear the light over the top edge.
            const uint32_t c = vertex(base + Vec3{0, height, 0}, up);
            const uint32_t u0 = vertex(base + n0 * radius + Vec3{0, height, 0}, up);
            const uint32_t u1 = vertex(base + n1 * radius + Vec3{0, height, 0}, up);
            mesh.indices.insert(mesh.indices.end(), {c, u1, u0});
            // These indices bypass quad(), so the count is raised here by hand.
            mesh.subMeshes.back().indexCount += 3;
        }
    }
    void sphere(Vec3 centre, float radius, int rings, int segments) {
        // The mesh may already hold other shapes, as the walker's does, so the sphere's indices
        // are offset by what is there.
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        for (int r = 0; r <= rings; ++r) {
            const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
            // Runs to `segments` inclusive: the last column repeats the first, so the index sums
            // below need no wrap-around. 8 rings and 12 segments give 9 x 13 = 117 vertices.
            for (int s = 0; s <= segments; ++s) {
                const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const Vec3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
                vertex(centre + n * radius, n);
            }
        }
        const auto row = static_cast<uint32_t>(segments + 1);
        for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
            for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
                // With 12 segments a row is 13 long: ring 1, segment 2 is vertex 15, the one below
                // it 28. At the poles one triangle of each quad shrinks to practically no area.
                const uint32_t a = first + r * row + s;
                quad(a, a + row, a + row + 1, a + 1);
            }
    }
    std::unique_ptr<MeshData> finish() {
        auto out = std::make_unique<MeshData>(std::move(mesh));
        if (!out->vertices.empty()) {
            // Growing from a real vertex, not from zero, keeps the origin out of the bounds of a
            // mesh that lies away from it. An empty mesh keeps its default bounds.
            out->bounds.min = out->bounds.max = out->vertices.front().position;
            for (const Vertex& v : out->vertices) {
                out->bounds.min = glm::min(out->bounds.min, v.position);
                out->bounds.max = glm::max(out->bounds.max, v.position);
            }
        }
        return out;
    }
};

// The origin is the middle of the lower body, not the ground: the tyres reach down to y = -0.65.
// Sub-meshes are told apart by their order, so keep it when adding parts.
std::unique_ptr<MeshData> makeCar() {
    MeshBuilder b;
    b.beginSubMesh();  // body and cabin
    b.box({0, 0, 0}, {1.7f, 0.7f, 3.9f});
    // Spans y 0.325 to 0.775, sinking 0.025 into the body so that no gap shows.
    b.box({0, 0.55f, -0.2f}, {1.5f, 0.45f, 2.0f});
    b.beginSubMesh();  // brake lights, across the tail
    // The body ends at z = -1.95 and the lights at -1.98, so they stand 0.03 proud and are not
    // hidden inside it.
    b.box({-0.6f, 0.15f, -1.96f}, {0.35f, 0.15f, 0.04f});
    b.box({0.6f, 0.15f, -1.96f}, {0.35f, 0.15f, 0.04f});
    b.beginSubMesh();  // glass: windscreen and side windows just outside the cabin
    // The cabin's front is at z = 0.8 and this pane reaches 0.83; the next one does the same at
    // the back, from -1.2 to -1.23.
    b.box({0, 0.6f, 0.81f}, {1.4f, 0.32f, 0.04f});
    b.box({0, 0.6f, -1.21f}, {1.4f, 0.32f, 0.04f});
    b.beginSubMesh();  // tyres
    for (float x : {-0.75f, 0.75f})
        for (float z : {-1.25f, 1.25f}) b.box({x, -0.35f, z}, {0.25f, 0.6f, 0.6f});
    return b.finish();
}

std::unique_ptr<MeshData> makeMesh(std::string_view name) {
    MeshBuilder b;
    b.beginSubMesh();
    if (name == "primitives/cube") {
        b.box({0, 0, 0}, {1, 1, 1});
    } else if (name == "primitives/plane") {
        const Vec3 up{0, 1, 0};
        const uint32_t a = b.vertex({-0.5f, 0, -0.5f}, up, {0, 0}), c = b.vertex({0.5f, 0, -0.5f}, up, {1, 0});
        const uint32_t d = b.vertex({0.5f, 0, 0.5f}, up, {1, 1}), e = b.vertex({-0.5f, 0, 0.5f}, up, {0, 1});
        b.quad(a, e, d, c);
    } else if (name == "primitives/cylinder") {
        b.cylinder({0, 0, 0}, 0.5f, 1, 12);
    } else if (name == "primitives/sphere") {
        b.sphere({0, 0, 0}, 0.5f, 8, 12);
    } else if (name == "primitives/arrow") {
        // Three boxes in a row along z: a narrow shaft to 0.15, the wide head to 0.45, then a
        // narrower tip ending at 0.6.
        b.box({0, 0, -0.25f}, {0.3f, 0.15f, 0.8f});
        b.box({0, 0, 0.3f}, {0.8f, 0.15f, 0.3f});
        b.box({0, 0, 0.5f}, {0.4f, 0.15f, 0.2f});
    } else if (name == "people/walker") {
        // The origin is at the hips: feet at y = -0.9, top of the head at 0.92.
        b.box({0, -0.45f, 0}, {0.4f, 0.9f, 0.25f});  // legs
        b.box({0, 0.3f, 0}, {0.5f, 0.6f, 0.3f});     // body
        b.sphere({0, 0.78f, 0}, 0.14f, 6, 8);        // head
    } else if (name.starts_with("cars/") && name.size() > 5) {
        // The bare prefix "cars/" is no car and gives null. The builder begun above is dropped, as
        // makeCar() uses its own.
        return makeCar();
    } else {
        return nullptr;
    }
    return b.finish();
}

MaterialDesc flat(float r, float g, float b, float a = 1) {
    MaterialDesc d;
    d.color = {r, g, b, a};
    // Derived from the alpha, so the two cannot disagree: 0.6 is transparent, the default 1 is
    // not.
    d.transparent = a < 1;
    return d;
}

// Twelve body paints, repeated over the car numbers.
const Color kPaints[] = {{0.80f, 0.10f, 0.10f, 1}, {0.10f, 0.30f, 0.75f, 1}, {0.95f, 0.95f, 0.95f, 1},
                         {0.15f, 0.15f, 0.17f, 1}, {0.95f, 0.75f, 0.10f, 1}, {0.20f, 0.55f, 0.25f, 1},
                         {0.60f, 0.60f, 0.65f, 1}, {0.90f, 0.45f, 0.10f, 1}, {0.45f, 0.15f, 0.55f, 1},
                         {0.10f, 0.60f, 0.70f, 1}, {0.55f, 0.35f, 0.20f, 1}, {0.85f, 0.30f, 0.55f, 1}};

// The rest of the name must be digits alone: "CarBody12" gives 12, while "CarBody" and "CarBody1a"
// give nothing.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
    int n = 0;
    for (char c : name.substr(prefix.size())) {
        // Refusing another digit once n is above 1000 keeps the product below far from overflow;
        // the largest number that passes is 10009.
        if (c < '0' || c > '9' || n > 1000) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The order of the tests matters at the end: the signs with a colour of their own must come before
// the general "Sign" prefix.
std::optional<MaterialDesc> makeMaterial(std::string_view name) {
    if (name == "SkyDefault") return flat(0.42f, 0.64f, 0.90f);
    if (name == "SkyBuilding") return flat(0.62f, 0.68f, 0.74f);
    if (name == "Asphalt") return flat(0.27f, 0.27f, 0.29f);
    if (name == "Grass") return flat(0.33f, 0.55f, 0.25f);
    if (name == "Tree") return flat(0.18f, 0.45f, 0.18f);
    if (name == "LampPost") return flat(0.22f, 0.23f, 0.25f);
    if (name == "Walker") return flat(0.25f, 0.35f, 0.65f);
    if (name == "Tyre") return flat(0.06f, 0.06f, 0.06f);
    if (name == "CarGlass") return flat(0.12f, 0.18f, 0.25f, 0.6f);
    if (name == "Checkpoint") return flat(1.0f, 0.85f, 0.10f, 0.45f);
    if (name == "ParkingBay") return flat(0.15f, 0.55f, 1.0f, 0.5f);
    if (name == "RedCarpet") return flat(0.65f, 0.05f, 0.08f);
    if (name == "GarageFloor") return flat(0.35f, 0.35f, 0.37f);
    if (name == "GarageWall") return flat(0.55f, 0.56f, 0.60f);
    if (name == "GarageCeiling") return flat(0.30f, 0.30f, 0.33f);
    if (name == "Arrow") {
        MaterialDesc d = flat(0.20f, 0.95f, 0.30f);
        d.unlit = true;
        return d;
    }
    // The signal heads: lamps are lit faces, drawn at full colour whatever the sun does.
    for (const auto& [lamp, colour] : {std::pair{"LampRed", Color{1.0f, 0.08f, 0.05f, 1}},
                                       std::pair{"LampYellow", Color{1.0f, 0.75f, 0.05f, 1}},
                                       std::pair{"LampGreen", Color{0.1f, 0.95f, 0.3f, 1}}}) {
        if (name == lamp) {
            MaterialDesc d;
            d.color = colour;
            d.unlit = true;
            return d;
        }
    }
    if (const auto n = numberAfter(name, "Building")) {
        const Color tones[] = {{0.78f, 0.70f, 0.60f, 1}, {0.62f, 0.58f, 0.66f, 1}, {0.72f, 0.48f, 0.38f, 1}};
        // Building7 takes tone 1, the second; numbers are not negative, so the remainder is a
        // valid index.
        const Color c = tones[*n % 3];
        return flat(c.r, c.g, c.b);
    }
    if (const auto n = numberAfter(name, "CarBody")) {
        // CarBody14 takes paint 2, the third. The 12 must match the length of kPaints.
        const Color c = kPaints[*n % 12];
        return flat(c.r, c.g, c.b);
    }
    // Tests that a number is there, not its value, so "BrakeLight0" counts and all numbers look
    // alike.
    if (numberAfter(name, "BrakeLight")) {
        MaterialDesc d = flat(0.35f, 0.02f, 0.02f);
        d.emission = {1.0f, 0.1f, 0.05f, 1};
        return d;
    }
    if (name == "SignStop" || name == "SignDoNotEnter" || name == "SignNRT" || name == "SignNP")
        return flat(0.85f, 0.08f, 0.08f);
    if (name == "SignYield") return flat(0.95f, 0.95f, 0.95f);
    if (name.starts_with("Sign") && name.size() > 4) return flat(0.15f, 0.35f, 0.80f);
    return std::nullopt;
}

}  // namespace

const MeshData* StandInArt::mesh(std::string_view name) {
    // The maps compare with std::less<>, so a hit needs no std::string made from the name.
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    std::unique_ptr<MeshData> made = makeMesh(name);
    // Unknown names are not stored, so each request for one goes through the tests again.
    if (!made) return nullptr;
    // The map owns the mesh through a unique_ptr, so later insertions do not move it and earlier
    // pointers hold.
    return meshes_.emplace(std::string(name), std::move(made)).first->second.get();
}

const TextureData* StandInArt::texture(std::string_view) { return nullptr; }

const MaterialDesc* StandInArt::material(std::string_view name) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second.get();
    std::optional<MaterialDesc> made = makeMaterial(name);
    if (!made) return nullptr;
    // The local description would end with this call, so a copy on the heap is kept and its
    // address returned.
    return materials_.emplace(std::string(name), std::make_unique<MaterialDesc>(*made)).first->second.get();
}

}  // namespace kerbside::art

// kerbside_art_preview: the game's art as PNGs, to look at without the renderer.
//
//   kerbside_art_preview --catalogue content/art/catalogue.json --out build/art-preview
//
// writes textures/<name>.png for every texture, signs.png (every sign face on one
// sheet, as large as a phone shows them and smaller), meshes.png (every mesh on one
// sheet) and meshes/<name>.png (each mesh from two sides, flat-shaded, sub-meshes in
// different colours). With --scene it draws a built scene instead:
//
//   kerbside_art_preview --catalogue ... --out DIR --scene build/ci/scenes/town-high.json
//                        --area 100 -20 140 20 --pitch 60 --all

#include <filesystem>
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>

#include <CLI/CLI.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "app/game_types.h"
#include "engine/core/core.h"
#include "engine/engine.h"
#include "engine/render/art/art_catalogue.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_loader.h"
#include "raster.h"

namespace {

using namespace kerbside;

// A colour for each sub-mesh in the order the game's meshes use them (paint, lamps,
// glass, rubber, ...): enough to tell the parts apart without their materials.
const std::vector<preview::Paint> kParts = {
    {{0.85f, 0.85f, 0.82f, 1}, nullptr}, {{0.9f, 0.15f, 0.12f, 1}, nullptr},
    {{0.35f, 0.55f, 0.8f, 1}, nullptr},  {{0.2f, 0.2f, 0.2f, 1}, nullptr},
    {{1.0f, 0.95f, 0.7f, 1}, nullptr},   {{0.95f, 0.95f, 0.95f, 1}, nullptr},
    {{1.0f, 0.6f, 0.1f, 1}, nullptr}};

// Frames the mesh by its bounding box, so meshes of any size fill the picture alike. The extent is
// 0.55 of the box's diagonal, a little over half, which leaves a margin at every yaw: a 3 by 4 by
// 0 box has a diagonal of 5 and an extent of 2.75. The floor of 0.001 keeps a mesh without size
// from giving a zero extent.
art::TextureData viewMesh(const art::MeshData& mesh, int size, float yaw) {
    preview::View view;
    view.centre = (mesh.bounds.min + mesh.bounds.max) * 0.5f;
    view.extent = std::max(0.001f, glm::length(mesh.bounds.max - mesh.bounds.min)) * 0.55f;
    view.yawDegrees = yaw;
    preview::Raster raster(size, size, view);
    raster.draw(mesh, glm::mat4(1), kParts);
    return raster.image();
}

// Catalogue names contain slashes, which would otherwise point into subfolders that nobody
// creates: "signs/stop" becomes "signs_stop.png".
std::string fileName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    return name + ".png";
}

// Expects tightly packed RGBA, four bytes a pixel with no padding between rows. The folder must
// exist already; a failed write comes back as false.
bool writePng(const std::filesystem::path& path, const art::TextureData& t) {
    return stbi_write_png(path.string().c_str(), t.width, t.height, 4, t.rgba.data(), t.width * 4) != 0;
}

// Copies `from` into `to` at (x, y), scaled to `size` by nearest sample.
void blit(art::TextureData& to, const art::TextureData& from, int x, int y, int size) {
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            // Integer division picks the source pixel and stays in range because i < size: from
            // 256 pixels to 128, i = 127 reads column 254.
            const int sx = i * from.width / size, sy = j * from.height / size;
            const std::size_t src = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.width) +
                                     static_cast<std::size_t>(sx)) *
                                    4;
            const int tx = x + i, ty = y + j;
            // Pixels that fall outside the target are skipped, so an image may overlap the edge.
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            const std::size_t dst = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(to.width) +
                                     static_cast<std::size_t>(tx)) *
                                    4;
            // The source's alpha blends it over what is there: 0 leaves the target as it was, 255
            // replaces it. Only the three colour channels are written, so the target must be
            // filled with opaque pixels beforehand.
            const float a = from.rgba[src + 3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                to.rgba[dst + c] = static_cast<uint8_t>(from.rgba[src + c] * a + to.rgba[dst + c] * (1 - a));
        }
    }
}

// Every renderer of a built scene drawn with its materials, over the area asked for.
int viewScene(art::ArtCatalogue& art, const std::string& sceneFile, const std::string& prefab,
              const std::vector<float>& area, float yaw, float pitch, int size, bool all,
              const std::filesystem::path& out) {
    // Declared before the scene, so it is destroyed after it; the scene is built on this engine's
    // runtime.
    Engine engine;
    Runtime& runtime = engine.runtime();
    // The parser looks types up in this registry, so registration has to come before parsing.
    registerGameTypes(runtime.types());
    ParseResult parsed = parseSceneFile(sceneFile, runtime.types());
    std::string error;
    std::unique_ptr<Scene> scene =
        parsed.document ? buildScene(runtime, *parsed.document, 1, error) : nullptr;
    // Either step can fail: without a document the parser's message is printed, otherwise the one
    // from buildScene.
    if (!scene) {
        std::cerr << (parsed.document ? error : parsed.error) << "\n";
        return 1;
    }
    preview::View view;
    // The area is x0 z0 x1 z1: 100 -20 140 20 gives the centre (120, 0, 0) and an extent of 20.
    // The longer side decides, as the picture is square, and the absolute values let the corners
    // come in either order.
    view.centre = {(area[0] + area[2]) / 2, 0, (area[1] + area[3]) / 2};
    view.extent = std::max(std::abs(area[2] - area[0]), std::abs(area[3] - area[1])) / 2;
    view.yawDegrees = yaw;
    view.pitchDegrees = pitch;
    preview::Raster raster(size, size, view);
    // A std::function rather than auto, because the lambda calls itself for the children.
    std::function<void(const SceneObject&, const glm::mat4&)> draw = [&](const SceneObject& o,
                                                                         const glm::mat4& parent) {
        // Returning here drops the whole subtree, so testing each object's own flag is enough to
        // respect switched-off parents.
        if (!all && !o.activeSelf()) return;
        const Transform& t = o.transform();
        // Scale applies first, then rotation, then translation, then the parent's matrix. The
        // result is handed down, so children inherit all of it.
        const glm::mat4 world = glm::scale(
            glm::translate(parent, t.localPosition()) * glm::mat4_cast(t.localRotation()), t.localScale());
        for (const MeshRenderer* r : o.getComponents<MeshRenderer>()) {
            const art::MeshData* mesh = art.mesh(r->mesh);
            // Only this renderer is skipped; the object's other renderers and its children are
            // still drawn.
            if (!mesh) continue;
            std::vector<preview::Paint> paints;
            for (const auto& m : r->materials) {
                const art::MaterialDesc* desc = m ? art.material(m->name()) : nullptr;
                // Each material slot adds one paint, even when the material is null or not in the
                // catalogue. Leaving it out would shift the later paints onto the wrong
                // sub-meshes; magenta marks the gap instead.
                paints.push_back(desc ? preview::Paint{desc->color, desc->texture.empty()
                                                                        ? nullptr
                                                                        : art.texture(desc->texture)}
                                      : preview::Paint{{1, 0, 1, 1}, nullptr});
            }
            raster.draw(*mesh, world, paints);
        }
        for (const auto& child : o.children()) draw(*child, world);
    };
    // A prefab is drawn alone with no parent transform, but the view still comes from --area. One
    // standing near the origin therefore needs an area around it, such as -5 -5 5 5.
    if (prefab.empty()) {
        for (const auto& root : scene->roots()) draw(*root, glm::mat4(1));
    } else if (const SceneObject* p = scene->findPrefab(prefab)) {
        draw(*p, glm::mat4(1));
    } else {
        std::cerr << sceneFile << " has no prefab " << prefab << "\n";
        return 1;
    }
    return writePng(out, raster.image()) ? 0 : 1;
}

int run(int argc, char** argv) {
    CLI::App app{"Writes the art catalogue's textures and meshes as PNG images"};
    std::string catalogueFile, outDir, only;
    app.add_option("--catalogue", catalogueFile, "content/art/catalogue.json")->required();
    app.add_option("--out", outDir, "the folder to write into")->required();
    app.add_option("--only", only, "only names starting with this");
    std::string sceneFile;
    // The default covers a 280 by 280 square centred on (120, 120).
    std::vector<float> area{-20, -20, 260, 260};
    float yaw = 35, pitch = 50;
    int size = 1024;
    bool all = false;
    app.add_option("--scene", sceneFile, "instead, draw this built scene into <out>/scene.png");
    app.add_option("--area", area, "x0 z0 x1 z1: the part of the scene to draw")->expected(4);
    app.add_option("--yaw", yaw, "the viewer's turn about y, degrees");
    app.add_option("--pitch", pitch, "how steeply the viewer looks down, degrees (90: a plan)");
    app.add_option("--size", size, "the picture's width and height in pixels");
    app.add_flag("--all", all, "draw switched-off objects too (every lesson's signs and zones)");
    std::string prefab;
    app.add_option("--prefab", prefab, "draw only this prefab of the scene (a car template: Car18)");
    // On a bad option or --help this macro returns from run() with the parser's exit code, before
    // anything is loaded or written.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    std::unique_ptr<art::ArtCatalogue> catalogue = art::ArtCatalogue::load(catalogueFile, &error);
    if (!catalogue) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::filesystem::path out(outDir);
    if (!sceneFile.empty()) {
        std::filesystem::create_directories(out);
        return viewScene(*catalogue, sceneFile, prefab, area, yaw, pitch, size, all, out / "scene.png");
    }
    // create_directories also makes missing parents, including the output folder, and accepts
    // folders that already exist.
    std::filesystem::create_directories(out / "textures");
    std::filesystem::create_directories(out / "meshes");
    int written = 0;
    std::vector<std::string> signs;
    for (const std::string& name : catalogue->textureNames()) {
        // Without --only the prefix is empty, and every name starts with it.
        if (!name.starts_with(only)) continue;
        if (name.starts_with("signs/")) signs.push_back(name);
        // The bool counts as 1 or 0, so the total printed at the end covers only images that were
        // really written.
        written += writePng(out / "textures" / fileName(name), *catalogue->texture(name));
    }
    // The sheet: each face at 128 and, beside it, at 40 pixels, about what a phone
    // shows of a sign twenty metres ahead.
    if (!signs.empty()) {
        // A cell holds the large face from 4 to 132 and the small one from 140 to 180, within its
        // 190 pixels; a row of 140 leaves 8 below the large face.
        const int columns = 6, cell = 190;
        // Rounds up so that a part-filled last row gets its space: 7 signs give (7 + 5) / 6 = 2
        // rows.
        const int rows = static_cast<int>((signs.size() + columns - 1) / columns);
        art::TextureData sheet{columns * cell, rows * 140, {}};
        // Filling every byte with 255 makes the sheet white and opaque, which blit() relies on
        // since it never writes alpha.
        sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height) * 4, 255);
        for (std::size_t i = 0; i < signs.size(); ++i) {
            const int x = static_cast<int>(i % columns) * cell, y = static_cast<int>(i / columns) * 140;
            const art::TextureData& face = *catalogue->texture(signs[i]);
            blit(sheet, face, x + 4, y + 4, 128);
            blit(sheet, face, x + 140, y + 50, 40);
        }
        written += writePng(out / "signs.png", sheet);
    }
    std::vector<std::string> meshes;
    for (const std::string& name : catalogue->meshNames())
        if (name.starts_with(only)) meshes.push_back(name);
    if (!meshes.empty()) {
        // Every mesh on one sheet, in name order, eight to a row.
        const int columns = 8, cell = 160;
        const int rows = static_cast<int>((meshes.size() + columns - 1) / columns);
        art::TextureData sheet{columns * cell, rows * cell, {}};
        sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height) * 4, 255);
        // Each mesh is rendered at the 156 pixels it is copied at, so blit() takes it over pixel
        // for pixel, and the remaining 4 separate neighbours.
        for (std::size_t i = 0; i < meshes.size(); ++i)
            blit(sheet, viewMesh(*catalogue->mesh(meshes[i]), cell - 4, 35),
                 static_cast<int>(i % columns) * cell, static_cast<int>(i / columns) * cell, cell - 4);
        written += writePng(out / "meshes.png", sheet);
    }
    for (const std::string& name : meshes) {
        const art::MeshData& mesh = *catalogue->mesh(name);
        // Two 256-pixel views side by side; yaw 35 and 215 are half a turn apart, so what one
        // hides behind the mesh the other shows.
        art::TextureData both{512, 256, std::vector<uint8_t>(512 * 256 * 4, 255)};
        blit(both, viewMesh(mesh, 256, 35), 0, 0, 256);
        blit(both, viewMesh(mesh, 256, 215), 256, 0, 256);
        written += writePng(out / "meshes" / fileName(name), both);
    }
    std::cout << "wrote " << written << " images to " << out.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Exceptions, such as a filesystem error when a folder cannot be created, end up here as a
        // message and exit code 1 instead of terminating the program.
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kerbside_art_preview: " << e.what() << "\n";
        return 1;
    }
}

// kerbside_art_preview: the game's art as PNGs, to look at without the renderer.
//
//   kerbside_art_preview --catalogue content/art/catalogue.json --out build/art-preview
//
// writes textures/<name>.png for every texture, signs.png (every sign face on one
// sheet, as large as a phone shows them and smaller), meshes.png (every mesh on one
// sheet) and meshes/<name>.png (each mesh from two sides, flat-shaded, sub-meshes in
// different colours).

#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/render/art/art_catalogue.h"
#include "mesh_view.h"

namespace {

using namespace kerbside;

std::string fileName(std::string name) {
    for (char& c : name)
        if (c == '/') c = '_';
    return name + ".png";
}

bool writePng(const std::filesystem::path& path, const art::TextureData& t) {
    return stbi_write_png(path.string().c_str(), t.width, t.height, 4, t.rgba.data(), t.width * 4) != 0;
}

// Copies `from` into `to` at (x, y), scaled to `size` by nearest sample.
void blit(art::TextureData& to, const art::TextureData& from, int x, int y, int size) {
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            const int sx = i * from.width / size, sy = j * from.height / size;
            const std::size_t src = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(from.width) + static_cast<std::size_t>(sx)) * 4;
            const int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            const std::size_t dst = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(to.width) + static_cast<std::size_t>(tx)) * 4;
            const float a = from.rgba[src + 3] / 255.0f;
            for (int c = 0; c < 3; ++c)
                to.rgba[dst + c] = static_cast<uint8_t>(from.rgba[src + c] * a + to.rgba[dst + c] * (1 - a));
        }
    }
}

int run(int argc, char** argv) {
    CLI::App app{"Writes the art catalogue's textures and meshes as PNG images"};
    std::string catalogueFile, outDir, only;
    app.add_option("--catalogue", catalogueFile, "content/art/catalogue.json")->required();
    app.add_option("--out", outDir, "the folder to write into")->required();
    app.add_option("--only", only, "only names starting with this");
    CLI11_PARSE(app, argc, argv);

    std::string error;
    std::unique_ptr<art::ArtCatalogue> catalogue = art::ArtCatalogue::load(catalogueFile, &error);
    if (!catalogue) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::filesystem::path out(outDir);
    std::filesystem::create_directories(out / "textures");
    std::filesystem::create_directories(out / "meshes");
    int written = 0;
    std::vector<std::string> signs;
    for (const std::string& name : catalogue->textureNames()) {
        if (!name.starts_with(only)) continue;
        if (name.starts_with("signs/")) signs.push_back(name);
        written += writePng(out / "textures" / fileName(name), *catalogue->texture(name));
    }
    // The sheet: each face at 128 and, beside it, at 40 pixels, about what a phone
    // shows of a sign twenty metres ahead.
    if (!signs.empty()) {
        const int columns = 6, cell = 190;
        const int rows = static_cast<int>((signs.size() + columns - 1) / columns);
        art::TextureData sheet{columns * cell, rows * 140, {}};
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
        for (std::size_t i = 0; i < meshes.size(); ++i)
            blit(sheet, preview::viewMesh(*catalogue->mesh(meshes[i]), cell - 4, 35),
                 static_cast<int>(i % columns) * cell, static_cast<int>(i / columns) * cell, cell - 4);
        written += writePng(out / "meshes.png", sheet);
    }
    for (const std::string& name : meshes) {
        const art::MeshData& mesh = *catalogue->mesh(name);
        art::TextureData both{512, 256, std::vector<uint8_t>(512 * 256 * 4, 255)};
        blit(both, preview::viewMesh(mesh, 256, 35), 0, 0, 256);
        blit(both, preview::viewMesh(mesh, 256, 215), 256, 0, 256);
        written += writePng(out / "meshes" / fileName(name), both);
    }
    std::cout << "wrote " << written << " images to " << out.string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "kerbside_art_preview: " << e.what() << "\n";
        return 1;
    }
}

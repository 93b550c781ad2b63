#pragma once
// ArtCatalogue: the game's art source, read from content/art/catalogue.json. Every
// mesh and texture entry names a generator and its parameters; materials are plain
// descriptions. The whole file is checked when it loads (a fault names the file, the
// entry and the field), and each piece is made on first use and kept, so a scene pays
// only for what it shows.
//
//   {"format": "kerbside-art/1",
//    "meshes":    {"signs/round": {"generator": "sign", "shape": "circle"}, ...},
//    "textures":  {"signs/30": {"generator": "signFace", "text": "30"}, ...},
//    "materials": {"Sign30": {"color": "#ffffff", "texture": "signs/30"}, ...}}

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/art/art_source.h"
#include "engine/render/art/generator.h"

namespace kerbside::art {

class ArtCatalogue : public ArtSource {
  public:
    // The catalogue in `file`, or null with every fault, one a line, in `error`.
    static std::unique_ptr<ArtCatalogue> load(const std::filesystem::path& file, std::string* error);
    // The same from text already read; `fileName` is what faults are reported under.
    static std::unique_ptr<ArtCatalogue> parse(const std::string& text, const std::string& fileName,
                                               std::string* error);

    const MeshData* mesh(std::string_view name) override;
    const TextureData* texture(std::string_view name) override;
    const MaterialDesc* material(std::string_view name) override;

    // Whether an entry exists, without making it.
    bool hasMesh(std::string_view name) const { return meshes_.contains(name); }
    bool hasTexture(std::string_view name) const { return textures_.contains(name); }
    bool hasMaterial(std::string_view name) const { return materials_.contains(name); }
    std::vector<std::string> meshNames() const;
    std::vector<std::string> textureNames() const;
    std::vector<std::string> materialNames() const;

  private:
    template <class Made, class Generator>
    struct Entry {
        const Generator* generator = nullptr;
        nlohmann::json params;
        std::unique_ptr<Made> made;
    };
    using MeshEntry = Entry<MeshData, MeshGenerator>;
    using TextureEntry = Entry<TextureData, TextureGenerator>;

    std::mutex lock_;  // pieces are made on first use, from whichever thread asks first
    std::map<std::string, MeshEntry, std::less<>> meshes_;
    std::map<std::string, TextureEntry, std::less<>> textures_;
    std::map<std::string, MaterialDesc, std::less<>> materials_;
};

// The game's own art: `<folder>/art/catalogue.json`, where the build places it beside
// the scenes (and where it sits in the content folder of the source tree).
std::unique_ptr<ArtSource> loadGameArt(const std::filesystem::path& folder, std::string* error);
std::filesystem::path gameArtFile(const std::filesystem::path& folder);

}  // namespace kerbside::art

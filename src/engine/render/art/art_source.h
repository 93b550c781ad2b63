#pragma once
// ArtSource: where the renderer gets the meshes, textures and materials that scenes
// name. The game's source is the catalogue (content/art/catalogue.json), which makes
// each piece on first use and keeps it; tests may hand the renderer a small one of
// their own. A name the source lacks reads as null: the caller reports the object and
// the name, never draws garbage.

#include <string_view>

#include "engine/render/art/mesh_data.h"

namespace kerbside::art {

class ArtSource {
  public:
    virtual ~ArtSource() = default;
    // "primitives/cube", "cars/hatchback", ... as a MeshRenderer's "mesh" names it.
    virtual const MeshData* mesh(std::string_view name) = 0;
    // As a MaterialDesc's `texture` names it.
    virtual const TextureData* texture(std::string_view name) = 0;
    // A material's name without its "material:" prefix ("SignStop").
    virtual const MaterialDesc* material(std::string_view name) = 0;
};

}  // namespace kerbside::art

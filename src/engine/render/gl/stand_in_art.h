#pragma once
// StandInArt: a small ArtSource that draws the town until the catalogue takes over:
// the primitives scenes name ("primitives/cube", "primitives/plane",
// "primitives/cylinder", "primitives/sphere", "primitives/arrow"), a walker, every
// "cars/..." body as boxes (sub-meshes: body, brake lights, glass, tyres), and flat
// materials whose colour is chosen from the name (asphalt grey, grass green, a stop
// sign red, the two skies). A name it does not know reads as null, as the catalogue's
// would.
//
// Sizes: the cube is 1 on a side and the plane 1 by 1 (at y 0, facing up), both centred;
// the cylinder stands 1 high from its base with a diameter of 1; the sphere has a
// diameter of 1; the arrow points along +z.

#include <map>
#include <memory>
#include <string>

#include "engine/render/art/art_source.h"

namespace kerbside::art {

class StandInArt : public ArtSource {
public:
    const MeshData* mesh(std::string_view name) override;
    const TextureData* texture(std::string_view name) override;
    const MaterialDesc* material(std::string_view name) override;

private:
    std::map<std::string, std::unique_ptr<MeshData>, std::less<>> meshes_;
    std::map<std::string, std::unique_ptr<MaterialDesc>, std::less<>> materials_;
};

}  // namespace kerbside::art

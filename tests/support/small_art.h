#pragma once
// SmallArt: an art source holding one mesh ("primitives/cube") and one material
// ("Asphalt"), for tests of what happens to the names a scene uses that the art lacks.

#include <string_view>

#include "engine/render/art/art_source.h"

namespace kerbside::testing {

class SmallArt : public art::ArtSource {
  public:
    const art::MeshData* mesh(std::string_view name) override {
        return name == "primitives/cube" ? &cube_ : nullptr;
    }
    const art::TextureData* texture(std::string_view) override { return nullptr; }
    const art::MaterialDesc* material(std::string_view name) override {
        return name == "Asphalt" ? &asphalt_ : nullptr;
    }

  private:
    art::MeshData cube_;
    art::MaterialDesc asphalt_;
};

}  // namespace kerbside::testing

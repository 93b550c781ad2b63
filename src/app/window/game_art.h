#pragma once
// The art the windowed program draws with: the game's catalogue, which the build places
// beside the scenes (art/catalogue.json).

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/art/art_source.h"

namespace kerbside {

// Null, with the reason in `error`, when the catalogue cannot be read or is broken.
std::unique_ptr<art::ArtSource> makeGameArt(const std::filesystem::path& sceneDir, std::string* error);

}  // namespace kerbside

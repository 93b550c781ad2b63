#pragma once
// The art the windowed program draws with. One place to choose it: the stand-in art
// today; the catalogue (content/art/catalogue.json) replaces it here.

#include <memory>

#include "engine/render/art/art_source.h"

namespace kerbside {

std::unique_ptr<art::ArtSource> makeGameArt();

}  // namespace kerbside

#include "app/window/game_art.h"

#include "engine/render/gl/stand_in_art.h"

namespace kerbside {

std::unique_ptr<art::ArtSource> makeGameArt() { return std::make_unique<art::StandInArt>(); }

}  // namespace kerbside

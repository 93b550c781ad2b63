/*
 * Gets the window's art by handing the scene directory to the catalogue loader.
 */
#include "app/window/game_art.h"

#include "engine/render/art/art_catalogue.h"

namespace kerbside {

std::unique_ptr<art::ArtSource> makeGameArt(const std::filesystem::path& sceneDir, std::string* error) {
    return art::loadGameArt(sceneDir, error);
}

}  // namespace kerbside

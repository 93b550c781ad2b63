/*
 * Runs the art check when the active scene's id changes.
 */
#include "app/window/art_name_watch.h"

#include "engine/core/loaded_scenes.h"
#include "engine/core/scene.h"
#include "engine/render/art/art_check.h"

namespace kerbside {

std::size_t ArtNameWatch::afterFrame(const LoadedScenes& scenes, art::ArtSource& art, Log& log) {
    const Scene* scene = scenes.active();
    // An empty checked_ equals no id, so the first scene is checked.
    if (!scene || checked_ == scene->id()) return 0;
    checked_ = scene->id();
    return art::checkArtNames(*scene, art, log);
}

}  // namespace kerbside

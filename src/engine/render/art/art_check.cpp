/*
 * Walks the trees of a scene's objects and prefabs and asks the art source for the mesh and
 * materials of their mesh renderers, gathering a message for what comes back null. `checkArtNames`
 * logs those messages, while `findMissingArt` just returns them.
 */
#include "engine/render/art/art_check.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/art/art_source.h"
#include "engine/render/mesh_renderer.h"

namespace kerbside::art {
namespace {

void checkObject(const SceneObject& object, ArtSource& art, std::vector<std::string>& out) {
    object.walk([&](const SceneObject& o) {
        for (MeshRenderer* renderer : o.getComponents<MeshRenderer>()) {
            const std::string where = o.path() + ": MeshRenderer ";
            // Asking for a mesh is the test, and a source that makes pieces on first use, as
            // `ArtCatalogue` does, makes it here; that is why `art` is not const.
            if (renderer->mesh.empty()) {
                out.push_back(where + "names no mesh");
            } else if (!art.mesh(renderer->mesh)) {
                out.push_back(where + "names the mesh \"" + renderer->mesh + "\", which the art has not got");
            }
            for (std::size_t i = 0; i < renderer->materials.size(); ++i) {
                // An empty material slot is passed over without a message.
                const auto& m = renderer->materials[i];
                if (m && !art.material(m->name()))
                    out.push_back(where + "materials[" + std::to_string(i) + "] names \"" + m->name() +
                                  "\", which the art has not got");
            }
        }
        return true;
    });
}

}  // namespace

std::vector<std::string> findMissingArt(const Scene& scene, ArtSource& art) {
    std::vector<std::string> out;
    for (const auto& root : scene.roots()) checkObject(*root, art, out);
    for (const auto& prefab : scene.prefabs()) checkObject(*prefab, art, out);
    return out;
}

std::size_t checkArtNames(const Scene& scene, ArtSource& art, Log& log) {
    const std::vector<std::string> missing = findMissingArt(scene, art);
    for (const std::string& line : missing) log.error(scene.name() + ": " + line);
    return missing.size();
}

}  // namespace kerbside::art

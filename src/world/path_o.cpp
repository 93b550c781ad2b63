/*
 * Collects the group's waypoints afresh on each draw and turns neighbouring pairs into line
 * segments.
 */
#include "world/path_o.h"

#include "engine/core/scene_object.h"
#include "world/waypoint_path.h"

namespace kerbside {

void PathO::reflect(TypeBuilder<PathO>& t) {
    t.field("path", &PathO::path);
    t.field("RayColor", &PathO::RayColor);
}

PathDrawing PathO::draw() {
    path = collectWaypoints(&gameObject());
    PathDrawing drawing;
    drawing.color = RayColor;
    // Starting at 1 pairs each waypoint with the one before it: four waypoints give three lines,
    // and an empty path or a single waypoint gives none.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const SceneObject* from = path[i - 1].get();
        const SceneObject* to = path[i].get();
        if (!from || !to) continue;
        drawing.lines.emplace_back(from->transform().position(), to->transform().position());
        drawing.spheres.push_back(to->transform().position());
    }
    return drawing;
}

}  // namespace kerbside

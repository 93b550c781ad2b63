#pragma once
// PathO: marks a path group (an object whose active descendants are the waypoints of a
// closed loop, see waypoint_path.h) and draws it for the scene's authors: a line from
// each waypoint to the next in `RayColor` and a wire sphere of 0.9 world units around
// every waypoint from the second on. The drawing shows no line back from the last
// waypoint to the first (the cars do drive it) and no sphere on the first, so the
// start and the direction of a loop can be read off it. The game itself reads nothing
// here: AI cars and walkers collect their waypoints at their own start-up.

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

class SceneObject;

struct PathDrawing {
    static constexpr float kSphereRadius = 0.9f;  // world units
    Color color;
    std::vector<std::pair<Vec3, Vec3>> lines;  // world positions, from and to
    std::vector<Vec3> spheres;                 // world centres
};

class PathO : public Component {
  public:
    static constexpr const char* kTypeName = "PathO";
    static void reflect(TypeBuilder<PathO>& t);

    std::vector<Handle<SceneObject>> path;
    Color RayColor;  // white

    // Rebuilds `path` from the waypoints as they are now and returns what to draw.
    PathDrawing draw();
};

}  // namespace kerbside

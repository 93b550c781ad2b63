#pragma once
// The order in which canvases are drawn, and so which one takes a tap first: by each
// canvas's `sortingOrder`, lowest first, canvases of the same order in hierarchy order.
// A canvas inside another canvas belongs to that one and is drawn with it. The renderer
// and the hit test both walk this list, so what a player sees on top is what a tap hits.

#include <vector>

namespace kerbside {

class Runtime;
class SceneObject;

// The objects holding a top-level Canvas in every loaded scene, in drawing order.
std::vector<SceneObject*> canvasesInDrawOrder(Runtime& runtime);

}  // namespace kerbside

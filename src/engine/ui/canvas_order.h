#pragma once
// The order in which canvases are drawn, and so which one takes a tap first: by each
// canvas's `sortingOrder`, lowest first, canvases of the same order in hierarchy order.
// A canvas inside another canvas belongs to that one and is drawn with it. The renderer
// and the hit test both walk this list, so what a player sees on top is what a tap hits.
//
// Every canvas that woke up is on the runtime's CanvasSet (Canvas::awake adds it,
// onDestroy takes it off), so finding the canvases costs a look at the few canvases, not
// a walk over every object of the town each frame and each tap.

#include <vector>

#include "engine/core/handle.h"

namespace kerbside {

class Canvas;
class Runtime;
class SceneObject;

// The canvases that woke, in the order they woke; a runtime service.
class CanvasSet {
  public:
    void add(const Canvas& canvas);
    void remove(const Canvas& canvas);
    // The live ones, dropping any whose object is gone.
    std::vector<Canvas*> live();

  private:
    std::vector<Handle<Canvas>> canvases_;
};

// The objects holding a top-level Canvas in every loaded scene, in drawing order.
std::vector<SceneObject*> canvasesInDrawOrder(Runtime& runtime);

}  // namespace kerbside

/*
 * Finds the topmost graphic under a point by walking the canvases in the order they are drawn and
 * keeping the last match.
 */
#include "engine/ui/hit_test.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/graphic.h"

namespace kerbside {

SceneObject* hitTest(Runtime& runtime, Vec2 screenPoint) {
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return nullptr;
    // What is drawn last under the point takes it.
    SceneObject* top = nullptr;
    // There is no early exit: a later canvas or object may be drawn over the current match, so
    // each hit overwrites the one before.
    for (SceneObject* canvas : canvasesInDrawOrder(runtime)) {
        canvas->walk([&](SceneObject& object) {
            if (!object.activeInHierarchy()) return true;
            for (const Graphic* g : object.getComponents<Graphic>()) {
                if (!g->receivesPointer()) continue;
                const auto rect = g->screenRect();
                if (rect && rect->contains(screenPoint)) {
                    top = &object;
                    // One hit is enough, as further graphics on this object would give the same
                    // result.
                    break;
                }
            }
            return true;
        });
    }
    return top;
}

}  // namespace kerbside

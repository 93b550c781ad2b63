/*
 * Looks for a blocking canvas among the top-level ones; the flag on a canvas nested inside another
 * has no effect here.
 */
#include "engine/ui/input_overlay.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_order.h"

namespace kerbside {

bool overlayBlocksInput(Runtime& runtime) {
    for (SceneObject* object : canvasesInDrawOrder(runtime)) {
        const Canvas* canvas = object->getComponent<Canvas>();
        if (canvas && canvas->blocksInput && canvas->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace kerbside

#include "engine/ui/canvas_order.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"

namespace kerbside {

namespace {

bool underAnotherCanvas(const SceneObject& object) {
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

}  // namespace

std::vector<SceneObject*> canvasesInDrawOrder(Runtime& runtime) {
    std::vector<SceneObject*> canvases;
    runtime.scenes().forEachLoaded([&](Scene& scene) {
        scene.walk([&](SceneObject& object) {
            if (object.getComponent<Canvas>() && !underAnotherCanvas(object)) canvases.push_back(&object);
            return true;
        });
    });
    std::stable_sort(canvases.begin(), canvases.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
    });
    return canvases;
}

}  // namespace kerbside

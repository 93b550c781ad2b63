/*
 * Answers where a widget is on screen and whether it takes the pointer, both through the
 * RectTransform on its own object.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

std::optional<Rect> Graphic::screenRect() const {
    const auto* rt = gameObject().getComponent<RectTransform>();
    return rt ? rt->screenRect() : std::nullopt;
}

bool Graphic::receivesPointer() const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const auto* rt = gameObject().getComponent<RectTransform>();
    // This is the topmost canvas above the widget, so without a RectTransform or a canvas the
    // answer is false.
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    return canvas && canvas->isActiveAndEnabled();
}

}  // namespace kerbside

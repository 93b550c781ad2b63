#pragma once
// RectTransform: where a widget sits inside its parent's rect. Anchors are fractions of
// the parent rect (anchorMin and anchorMax equal: a fixed-size widget pinned to that
// point; apart: the widget stretches with the parent); sizeDelta is the size beyond the
// anchors' span and anchoredPosition moves the pivot from its anchor point, both in
// canvas units. The object's local scale (x, y) scales the widget and everything under
// it about its pivot; rotation is not applied to rects (a rotated widget hit-tests as if
// upright).
//
// Rects are computed from the topmost Canvas among the object and its parents, down
// the chain. An object between them without a RectTransform passes its parent's rect on
// unchanged. Screen rects are in pixels, origin at the screen's bottom-left, y up: the
// windowed program flips the window's y-down pointer positions once, at its edge.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Canvas;

class RectTransform : public Component {
  public:
    static constexpr const char* kTypeName = "RectTransform";
    static void reflect(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The canvas the widget is laid out on; null when no parent has one.
    Canvas* canvas() const;
    // In canvas units, origin at the canvas's bottom-left; empty when off any canvas.
    std::optional<Rect> canvasRect() const;
    // In screen pixels; empty when off any canvas.
    std::optional<Rect> screenRect() const;
};

}  // namespace kerbside

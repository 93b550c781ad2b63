#pragma once
// RectTransform: where a widget sits inside its parent's rect. Anchors are fractions of
// the parent rect (anchorMin and anchorMax equal: a fixed-size widget pinned to that
// point; apart: the widget stretches with the parent); sizeDelta is the size beyond the
// anchors' span and anchoredPosition moves the pivot from its anchor point, both in
// canvas units. The object's local scale (x, y) scales the widget and everything under
// it about its pivot. A turn in the screen's plane is drawn (the renderer turns the widget and
// everything on it about its pivot) but not applied to rects (a turned widget hit-tests as if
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
class SceneObject;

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

// The layout of one object of a canvas's tree, made from its parent's: the rects
// canvasRect gives, without climbing back to the canvas for every widget. Whatever walks
// a whole canvas (the renderer) goes down it this way.
class RectLayout {
  public:
    // The canvas object itself: the canvas's area (its own RectTransform is ignored).
    explicit RectLayout(const Canvas& canvas);
    // A child of the object this layout is of. An object without a RectTransform passes
    // its parent's rect on and has no rect of its own.
    RectLayout below(const SceneObject& child) const;

    const Canvas& canvas() const { return *canvas_; }
    // Empty for an object without a RectTransform (the canvas object has one: its area).
    std::optional<Rect> canvasRect() const;
    std::optional<Rect> screenRect() const;
    // The pivot in screen pixels, about which the object turns and scales; empty without
    // a RectTransform.
    std::optional<Vec2> screenPivot() const;

  private:
    RectLayout() = default;

    const Canvas* canvas_ = nullptr;
    Rect local_{};  // in its own space, origin at its pivot
    Vec2 scale_{1, 1};
    Vec2 offset_{0, 0};      // its space onto the canvas: a scale, then an offset
    bool backdrop_ = false;  // fills the canvas all the way down: the whole screen
    bool hasRect_ = true;
};

}  // namespace kerbside

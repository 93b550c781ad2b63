/*
 * Works out where a widget lies by going from its topmost canvas down to it, one RectLayout per
 * level. Each below() turns the parent's rect and the child's anchors, pivot and scale into the
 * child's own rect, kept relative to its pivot, plus the offset and scale that map it to canvas
 * units. Results are in canvas units until the canvas's scale factor turns them into pixels.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace kerbside {

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
}

namespace {

// The topmost canvas on the chain from `object` up.
const SceneObject* canvasRoot(const SceneObject& object) {
    // Overwritten at each canvas found on the way up, so the outermost one wins.
    const SceneObject* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->getComponent<Canvas>()) root = o;
    return root;
}

// Spans its parent exactly: stretched corner to corner, no offsets, no scale.
bool fillsParent(const RectTransform& rt) {
    const Vec3 s = rt.gameObject().transform().localScale();
    return rt.anchorMin == Vec2(0, 0) && rt.anchorMax == Vec2(1, 1) && rt.sizeDelta == Vec2(0, 0) &&
           rt.anchoredPosition == Vec2(0, 0) && s.x == 1 && s.y == 1;
}

}  // namespace

RectLayout::RectLayout(const Canvas& canvas)
    : canvas_(&canvas), local_(canvas.canvasRect()), backdrop_(canvas.fitSafeArea) {}

RectLayout RectLayout::below(const SceneObject& child) const {
    RectLayout out = *this;
    const auto* rt = child.getComponent<RectTransform>();
    out.hasRect_ = rt != nullptr;
    // An object without a RectTransform has no rect itself but passes its parent's layout on, so
    // its children are laid out as if it were not there.
    if (!rt) return out;
    // Once one level does not fill its parent, nothing below it counts as a backdrop.
    out.backdrop_ = backdrop_ && fillsParent(*rt);
    const Rect& p = local_;
    const Vec2 anchorLo = p.min() + rt->anchorMin * p.size();
    const Vec2 anchorHi = p.min() + rt->anchorMax * p.size();
    // A negative sizeDelta can shrink a stretched widget to 0 but not past it.
    const Vec2 size = glm::max(anchorHi - anchorLo + rt->sizeDelta, Vec2(0, 0));
    const Vec2 pivotInParent = anchorLo + (anchorHi - anchorLo) * rt->pivot + rt->anchoredPosition;
    const Vec3 s = child.transform().localScale();
    // Under a parent rect from (-100, -50) sized 200x100, anchors at 0.5, sizeDelta (40, 20),
    // pivot (0, 0.5) and anchoredPosition (10, 0) put the pivot at (10, 0) and give the local rect
    // (0, -10, 40, 20).
    out.local_ = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    out.scale_ = scale_ * Vec2(s.x, s.y);
    out.offset_ = offset_ + scale_ * pivotInParent;
    return out;
}

std::optional<Rect> RectLayout::canvasRect() const {
    if (!hasRect_) return std::nullopt;
    // A backdrop filling the canvas all the way down covers the whole screen.
    if (backdrop_) return canvas_->screenArea();
    const Vec2 a = offset_ + scale_ * local_.min();
    const Vec2 b = offset_ + scale_ * local_.max();
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::optional<Vec2> RectLayout::screenPivot() const {
    if (!hasRect_) return std::nullopt;
    return offset_ * canvas_->scaleFactor();
}

std::optional<Rect> RectLayout::screenRect() const {
    const std::optional<Rect> r = canvasRect();
    if (!r) return std::nullopt;
    const float k = canvas_->scaleFactor();
    return Rect{r->x * k, r->y * k, r->width * k, r->height * k};
}

Canvas* RectTransform::canvas() const {
    const SceneObject* root = canvasRoot(gameObject());
    return root ? root->getComponent<Canvas>() : nullptr;
}

std::optional<Rect> RectTransform::canvasRect() const {
    const SceneObject* root = canvasRoot(gameObject());
    if (!root) return std::nullopt;
    std::vector<const SceneObject*> chain;  // from just below the canvas down to this object
    for (const SceneObject* o = &gameObject(); o != root; o = o->parent()) chain.push_back(o);
    RectLayout layout(*root->getComponent<Canvas>());
    // The chain was collected from the object upwards, so it is walked backwards to apply parents
    // before children.
    for (auto o = chain.rbegin(); o != chain.rend(); ++o) layout = layout.below(**o);
    return layout.canvasRect();
}

std::optional<Rect> RectTransform::screenRect() const {
    const std::optional<Rect> r = canvasRect();
    if (!r) return std::nullopt;
    // canvas() can't be null here, as canvasRect() is empty without one.
    const float k = canvas()->scaleFactor();
    return Rect{r->x * k, r->y * k, r->width * k, r->height * k};
}

}  // namespace kerbside

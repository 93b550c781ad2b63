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
    const SceneObject* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->getComponent<Canvas>()) root = o;
    return root;
}

// A widget's frame in canvas units: its rect in its own space (origin at its pivot) and
// the map from that space to the canvas, a scale then an offset.
struct Frame {
    Rect local;
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    Rect onCanvas() const {
        const Vec2 a = offset + scale * local.min();
        const Vec2 b = offset + scale * local.max();
        const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

// Spans its parent exactly: stretched corner to corner, no offsets, no scale.
bool fillsParent(const RectTransform& rt) {
    const Vec3 s = rt.gameObject().transform().localScale();
    return rt.anchorMin == Vec2(0, 0) && rt.anchorMax == Vec2(1, 1) && rt.sizeDelta == Vec2(0, 0) &&
           rt.anchoredPosition == Vec2(0, 0) && s.x == 1 && s.y == 1;
}

Frame childFrame(const Frame& parent, const RectTransform& rt) {
    const Rect& p = parent.local;
    const Vec2 anchorLo = p.min() + rt.anchorMin * p.size();
    const Vec2 anchorHi = p.min() + rt.anchorMax * p.size();
    const Vec2 size = glm::max(anchorHi - anchorLo + rt.sizeDelta, Vec2(0, 0));
    const Vec2 pivotInParent = anchorLo + (anchorHi - anchorLo) * rt.pivot + rt.anchoredPosition;
    const Vec3 s = rt.gameObject().transform().localScale();
    Frame f;
    f.local = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    f.scale = parent.scale * Vec2(s.x, s.y);
    f.offset = parent.offset + parent.scale * pivotInParent;
    return f;
}

}  // namespace

Canvas* RectTransform::canvas() const {
    const SceneObject* root = canvasRoot(gameObject());
    return root ? root->getComponent<Canvas>() : nullptr;
}

std::optional<Rect> RectTransform::canvasRect() const {
    const SceneObject* root = canvasRoot(gameObject());
    if (!root) return std::nullopt;
    std::vector<const SceneObject*> chain;  // from just below the canvas down to this object
    for (const SceneObject* o = &gameObject(); o != root; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());

    // A backdrop filling the canvas all the way down covers the whole screen.
    const Canvas& canvas = *root->getComponent<Canvas>();
    bool backdrop = canvas.fitSafeArea;
    for (const SceneObject* o : chain)
        if (const auto* rt = o->getComponent<RectTransform>(); rt && !fillsParent(*rt)) backdrop = false;
    if (backdrop) return canvas.screenArea();

    Frame frame;
    frame.local = canvas.canvasRect();
    for (const SceneObject* o : chain)
        if (const auto* rt = o->getComponent<RectTransform>()) frame = childFrame(frame, *rt);
    return frame.onCanvas();
}

std::optional<Rect> RectTransform::screenRect() const {
    const std::optional<Rect> r = canvasRect();
    if (!r) return std::nullopt;
    const float k = canvas()->scaleFactor();
    return Rect{r->x * k, r->y * k, r->width * k, r->height * k};
}

}  // namespace kerbside

/*
 * Turns the screen's size in pixels into the canvas units that widgets are laid out in.
 * scaleFactor() gives pixels per unit, and both rectangles divide by it, so multiplying a laid-out
 * rectangle by the same factor leads back to pixels. awake() and onDestroy() keep the canvas on
 * the CanvasSet from which the drawing order is built.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/ui_screen.h"

namespace kerbside {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortingOrder", &Canvas::sortingOrder);
    t.field("fitSafeArea", &Canvas::fitSafeArea);
    t.field("blocksInput", &Canvas::blocksInput);
}

void Canvas::awake() {
    runtime().service<CanvasSet>().add(*this);
}

void Canvas::onDestroy() {
    runtime().service<CanvasSet>().remove(*this);
}

float Canvas::scaleFactor() const {
    const Vec2 screen = runtime().service<UiScreen>().size();
    const Vec2 reference = referenceResolution;
    // Written as !(x > 0) so that a NaN side falls back to 1 as well.
    if (!(reference.x > 0) || !(reference.y > 0) || !std::isfinite(reference.x) ||
        !std::isfinite(reference.y))
        return 1;
    const double match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0;
    const double byWidth = std::log2(static_cast<double>(screen.x) / reference.x);
    const double byHeight = std::log2(static_cast<double>(screen.y) / reference.y);
    // With a 1280x720 reference, a 2560x720 screen and match 0.5, the logs are 1 and 0, so the
    // factor is 2^0.5, about 1.41.
    return static_cast<float>(std::exp2(byWidth + (byHeight - byWidth) * match));
}

Rect Canvas::canvasRect() const {
    const UiScreen& screen = runtime().service<UiScreen>();
    const Rect area = fitSafeArea ? screen.safeArea() : Rect{0, 0, screen.size().x, screen.size().y};
    const float k = scaleFactor();
    return {area.x / k, area.y / k, area.width / k, area.height / k};
}

}  // namespace kerbside

namespace kerbside {

Rect Canvas::screenArea() const {
    const Vec2 size = runtime().service<UiScreen>().size() / scaleFactor();
    return {0, 0, size.x, size.y};
}

}  // namespace kerbside

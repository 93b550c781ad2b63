/*
 * Checks and stores the screen size and the insets, and works out the safe rectangle from both on
 * each call. The setters do not check one value against the other, so they may be called in either
 * order; safeArea() settles insets that do not fit the size.
 */
#include "engine/ui/ui_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.h"

namespace kerbside {

bool UiScreen::setSize(Vec2 pixels) {
    if (!std::isfinite(pixels.x) || !std::isfinite(pixels.y) || pixels.x < 1 || pixels.y < 1) {
        runtime_.log().error("UI screen size " + std::to_string(pixels.x) + " x " + std::to_string(pixels.y) +
                             " refused: both sides must be at least one pixel");
        return false;
    }
    size_ = pixels;
    return true;
}

bool UiScreen::setInsets(const ScreenInsets& insets) {
    for (float side : {insets.left, insets.top, insets.right, insets.bottom})
        if (!std::isfinite(side) || side < 0) {
            runtime_.log().error("UI safe area insets refused: each side must be 0 or more pixels");
            return false;
        }
    insets_ = insets;
    return true;
}

Rect UiScreen::safeArea() const {
    // Each axis keeps at least one pixel, shared out in the insets' own proportion.
    auto axis = [](float size, float low, float high, float& start, float& length) {
        const float cut = low + high;
        if (cut > size - 1) {
            // With size 100 and insets 90 and 108, cut is 198 and keep is 99 / 198 = 0.5, so start
            // is 45 and length 100 - 45 - 54 = 1.
            const float keep = cut > 0 ? (size - 1) / cut : 0;
            low *= keep;
            high *= keep;
        }
        start = low;
        length = size - low - high;
    };
    Rect r;
    axis(size_.x, insets_.left, insets_.right, r.x, r.width);
    axis(size_.y, insets_.bottom, insets_.top, r.y, r.height);
    return r;
}

}  // namespace kerbside

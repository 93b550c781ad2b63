#include "engine/ui/ui_screen.h"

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

}  // namespace kerbside

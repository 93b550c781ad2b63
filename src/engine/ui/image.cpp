/*
 * Registers the image's scene fields and keeps its fill amount within 0..1.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace kerbside {

void Image::reflect(TypeBuilder<Image>& t) {
    reflectGraphic(t);
    t.field("sprite", &Image::sprite);
    // Goes through the setter, so values from scene data are clamped or refused too.
    t.field("fillAmount", &Image::fillAmount, &Image::setFillAmount).range(0, 1);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin).range(0, 1);
}

void Image::setFillAmount(float amount) {
    // Tested first because std::clamp hands NaN back unchanged. The old amount stays; an infinite
    // one is clamped to 0 or 1.
    if (std::isnan(amount)) {
        runtime().log().error("Image on " + gameObject().path() + ": fill amount refused: not a number");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace kerbside

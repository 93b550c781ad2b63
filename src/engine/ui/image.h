#pragma once
// Image: a coloured sprite, partly drawn by its fill amount (progress bars, sliders and
// the parking sign fill from 0 to 1). The fill cuts the image across from one edge
// (horizontal from the left, or from the right with fillOrigin 1; vertical from the
// bottom, or from the top with fillOrigin 1) or sweeps it round its centre clockwise from
// the top (radial). A sprite with a border (engine/render/art/ui_sprites.h) keeps its
// margins when the image is stretched or cut across: a bar filled a third is a short
// rounded bar, not a squashed one.
//
// Scene fields: "sprite", "color", "raycastTarget", "fillAmount", "fillMethod"
// (ImageFillMethod as its number) and "fillOrigin".

#include <string>

#include "engine/ui/graphic.h"

namespace kerbside {

enum class ImageFillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
  public:
    static constexpr const char* kTypeName = "Image";
    static void reflect(TypeBuilder<Image>& t);

    // The sprite's name in the content; empty draws a plain rectangle of `color`.
    std::string sprite;
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    // 0 fills from the left or the bottom, 1 from the right or the top.
    int fillOrigin = 0;

    // Always within 0..1: scene files and scripts set it through setFillAmount too.
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace kerbside

#pragma once
// Image: a coloured sprite, partly drawn by its fill amount (progress bars and the
// parking sign fill from 0 to 1).

#include <string>

#include "engine/ui/graphic.h"

namespace kerbside {

class Image : public Graphic {
  public:
    static constexpr const char* kTypeName = "Image";
    static void reflect(TypeBuilder<Image>& t);

    // The sprite's name in the content; empty draws a plain rectangle of `color`.
    std::string sprite;

    // Always within 0..1: scene files and scripts set it through setFillAmount too.
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with an error.
    void setFillAmount(float amount);

  private:
    float fillAmount_ = 1;
};

}  // namespace kerbside

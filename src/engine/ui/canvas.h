#pragma once
// Canvas: the root of a UI tree. Its children are laid out in canvas units on a canvas
// of `referenceResolution`, scaled to the screen: the scale factor follows the screen's
// width (matchWidthOrHeight 0), its height (1) or a blend between them, on a log scale
// so that a screen twice as wide and half as high as the reference scales by 1 at 0.5.
// Its children are laid out inside the screen's safe area (ui_screen.h), so nothing the
// player must read or touch sits under a notch; a canvas whose every widget may sit
// anywhere turns fitSafeArea off. A widget that fills its parent all the
// way up from the canvas (a window's dimmer, a backdrop) still covers the whole screen,
// drawn and hit alike, while what sits inside it keeps to the safe area. The scale
// factor is the whole screen's.
// The canvas's own RectTransform, if any, is ignored.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Canvas : public Component {
  public:
    static constexpr const char* kTypeName = "Canvas";
    static void reflect(TypeBuilder<Canvas>& t);

    // A side of 0 or less counts as the screen's own size (scale 1).
    Vec2 referenceResolution{1280, 720};
    // 0 follows the width, 1 the height; clamped to 0..1 when used.
    float matchWidthOrHeight = 0;
    // Canvases are drawn lowest first, and the one drawn last takes a tap first
    // (canvas_order.h); equal orders keep their hierarchy order.
    int sortingOrder = 0;
    bool fitSafeArea = true;
    // While this canvas is up, the game under it hears no pointer, key or pad: a
    // full-screen advert (input_overlay.h).
    bool blocksInput = false;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The area its children are laid out in, in canvas units: origin at the screen's
    // bottom-left, y up (the safe area, or the whole screen without fitSafeArea).
    Rect canvasRect() const;
    // The whole screen in canvas units, notch and all.
    Rect screenArea() const;

    // On and off the runtime's list of canvases (canvas_order.h).
    void awake() override;
    void onDestroy() override;
};

}  // namespace kerbside

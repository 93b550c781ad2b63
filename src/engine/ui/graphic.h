#pragma once
// Graphic: what Image and Text share: a colour, and whether the widget takes pointer
// input (raycastTarget). Only graphics are hit by clicks: a Button is pressed through
// the image or label drawn for it (or one of its children).

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"
#include "engine/ui/rect.h"

namespace kerbside {

class Graphic : public Component {
  public:
    Color color;
    bool raycastTarget = true;

    // The widget in screen pixels; empty without a RectTransform on a canvas.
    std::optional<Rect> screenRect() const;
    // Active, switched on, on an active canvas that is switched on, and taking input.
    bool receivesPointer() const;

  protected:
    template <class T>
    static void reflectGraphic(TypeBuilder<T>& t) {
        t.field("color", &Graphic::color);
        t.field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace kerbside

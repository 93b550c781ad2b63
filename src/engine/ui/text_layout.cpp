#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace kerbside {

text::TextStyle textStyle(const Text& widget, const std::string& language) {
    // TextAlignment runs upper left, upper centre, ... lower right: row by row.
    const int a = std::clamp(static_cast<int>(widget.alignment), 0, 8);
    text::TextStyle style;
    style.fontSize = widget.fontSize;
    style.bestFit = widget.bestFit;
    style.minSize = widget.minSize;
    style.maxSize = widget.maxSize;
    style.horizontal = static_cast<text::HAlign>(a % 3);
    style.vertical = static_cast<text::VAlign>(a / 3);
    style.color = widget.color;
    style.language = language;
    return style;
}

std::optional<text::TextLayout> layoutText(const Text& widget, text::TextEngine& engine,
                                           const std::string& language, float pixelScale) {
    const auto* rt = widget.gameObject().getComponent<RectTransform>();
    const auto rect = rt ? rt->canvasRect() : std::nullopt;
    if (!rect) return std::nullopt;
    return engine.layout(widget.text, textStyle(widget, language), *rect, pixelScale);
}

}  // namespace kerbside

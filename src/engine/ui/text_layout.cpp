/*
 * Turns a label's settings into a text style and has the text engine lay it out. cachedLayout
 * takes the box from its caller and keeps the result in the widget, comparing every input before
 * reusing it; layoutText finds the box itself and lays out afresh on each call.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <memory>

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
    // The remainder is the column and the quotient the row: LowerCenter is 7, so 7 % 3 = 1 and 7 /
    // 3 = 2. HAlign and VAlign must number their values in that order.
    style.horizontal = static_cast<text::HAlign>(a % 3);
    style.vertical = static_cast<text::VAlign>(a / 3);
    style.color = widget.color;
    style.language = language;
    return style;
}

const text::TextLayout& cachedLayout(const Text& widget, text::TextEngine& engine,
                                     const std::string& language, const Rect& box, float pixelScale) {
    std::unique_ptr<TextLayoutCache>& kept = widget.layoutCache_;
    if (!kept) kept = std::make_unique<TextLayoutCache>();
    TextLayoutCache& c = *kept;
    text::TextStyle style = textStyle(widget, language);
    // A new cache has a null engine, so the first call always lays out.
    if (c.engine != &engine || c.text != widget.text || !(c.style == style) || !(c.box == box) ||
        c.pixelScale != pixelScale) {
        // Made before the inputs are recorded: if layout throws, the cache still holds its old
        // layout with the inputs that match it.
        c.layout = engine.layout(widget.text, style, box, pixelScale);
        c.engine = &engine;
        c.text = widget.text;
        c.style = std::move(style);
        c.box = box;
        c.pixelScale = pixelScale;
    }
    return c.layout;
}

std::optional<text::TextLayout> layoutText(const Text& widget, text::TextEngine& engine,
                                           const std::string& language, float pixelScale) {
    const auto* rt = widget.gameObject().getComponent<RectTransform>();
    const auto rect = rt ? rt->canvasRect() : std::nullopt;
    if (!rect) return std::nullopt;
    return engine.layout(widget.text, textStyle(widget, language), *rect, pixelScale);
}

}  // namespace kerbside

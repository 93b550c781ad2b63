#pragma once
// A Text widget laid out with the text engine: its settings as a text style, and its
// glyph quads in its rect on the canvas. The renderer asks for the layout of every Text
// it draws each frame and draws the quads from the engine's atlas pages; the widget
// keeps its last layout and hands it back until its text, its settings, its rect, the
// language, the pixel scale or the engine change, so a still window costs no shaping,
// best-fit search or line breaking.

#include <optional>
#include <string>

#include "engine/text/text_engine.h"
#include "engine/ui/text.h"

namespace kerbside {

// What a kept layout was made from: a layout is remade when any of it differs.
struct TextLayoutCache {
    const text::TextEngine* engine = nullptr;
    std::string text;
    text::TextStyle style;
    Rect box{};
    float pixelScale = 0;
    text::TextLayout layout;
};

text::TextStyle textStyle(const Text& widget, const std::string& language);

// Empty when the widget is not on a canvas.
std::optional<text::TextLayout> layoutText(const Text& widget, text::TextEngine& engine,
                                           const std::string& language, float pixelScale = 1);

// The widget laid out in `box` (canvas units), from its kept layout when nothing it
// depends on changed. The reference holds until the widget is laid out again or goes.
const text::TextLayout& cachedLayout(const Text& widget, text::TextEngine& engine,
                                     const std::string& language, const Rect& box, float pixelScale);

}  // namespace kerbside

#pragma once
// A Text widget laid out with the text engine: its settings as a text style, and its
// glyph quads in its rect on the canvas. The renderer calls layoutText for every Text it
// draws and draws the quads from the engine's atlas pages.

#include <optional>
#include <string>

#include "engine/text/text_engine.h"
#include "engine/ui/text.h"

namespace kerbside {

text::TextStyle textStyle(const Text& widget, const std::string& language);

// Empty when the widget is not on a canvas.
std::optional<text::TextLayout> layoutText(const Text& widget, text::TextEngine& engine,
                                           const std::string& language, float pixelScale = 1);

}  // namespace kerbside

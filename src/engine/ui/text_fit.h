#pragma once
// The headless measure of text, used for best fit. No font is loaded: every character
// (code point, so any script) advances `advance` × size and lines are `lineHeight` ×
// size apart. Lines wrap at spaces; a word longer than a line breaks between characters,
// which is also how a CJK sentence without spaces wraps. Explicit '\n' starts a new
// line. The windowed program draws with real fonts and the same sizes, so a string that
// fits here fits there to within the average glyph width.

#include <string_view>

#include "engine/core/math.h"

namespace kerbside {

struct GlyphMetrics {
    double advance = 0.55;
    double lineHeight = 1.2;
};

// True when `text` at `fontSize` fits a box of `box` canvas units (width, height).
bool textFits(std::string_view text, int fontSize, Vec2 box, const GlyphMetrics& metrics = {});

// The largest size from minSize to maxSize at which the text fits; minSize when none
// does (the text overflows at the smallest size rather than vanish). A minSize above
// maxSize wins: the text never shrinks below its minimum. Sizes below 1 count as 1.
int bestFitFontSize(std::string_view text, Vec2 box, int minSize, int maxSize,
                    const GlyphMetrics& metrics = {});

}  // namespace kerbside

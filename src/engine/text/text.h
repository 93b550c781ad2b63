#pragma once
// text/: text with real fonts, GL-free. Fonts found through fontconfig (font_set.h),
// strings cut into runs by script and font and shaped with HarfBuzz, lines broken apart
// from shaping with the Chinese and Japanese rules (line_break.h), glyphs rendered by
// FreeType into atlas pages that are plain textures (glyph_atlas.h), and the layout of a
// text in a box into glyph quads for the renderer (text_engine.h). TextSystem is the
// runtime's engine, which the UI's best fit measures with when it exists.

#include "engine/text/font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/line_break.h"
#include "engine/text/text_engine.h"
#include "engine/text/text_system.h"

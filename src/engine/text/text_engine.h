#pragma once
// Text shaped with real fonts and laid out into glyph quads, without GL: the renderer
// draws each quad from the atlas page it names.
//
// A string is cut into runs by script and by the font that has its characters (see
// font_set.h), each run is shaped by HarfBuzz (kerning, ligatures, Arabic joining and
// right-to-left order inside the run), and lines are broken apart from shaping
// (line_break.h) over the shaped widths. Shaping is done once in ems and kept, keyed by
// (language, string): a size is a scale of it, so best fit tries sizes without shaping
// again and switching back to a language costs no shaping at all. Glyph bitmaps are kept
// in the atlas by (font, glyph, pixel size).
//
// Canvas units throughout, y up, as the UI's rects. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font_set.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/rect.h"

namespace kerbside::text {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int fontSize = 14;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    HAlign horizontal = HAlign::Left;
    VAlign vertical = VAlign::Top;
    float lineSpacing = 1;  // times the fonts' own line height
    Color color{};
    // "en", "zh", "ja", ...: picks the Chinese or Japanese forms of shared ideographs.
    // Empty: Japanese when the text has kana, else Chinese.
    std::string language;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One glyph to draw: `position` in canvas units; `uv` in the page's texture space
// (0..1, x to the right, y down from the top row, as TextureData's rows run).
struct GlyphQuad {
    Rect position;
    Rect uv;
    int page = 0;
    Color color{};
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int sizeUsed = 0;
    // True when every line fits the box's width without cutting a word and the lines
    // fit its height.
    bool fits = true;
    std::vector<char32_t> missing;  // characters no font has, once each, in order of appearance
    int lineCount = 0;
    Vec2 extent{0, 0};  // width of the widest line and height of the lines
};

// What a size costs without making quads: enough for best fit and for checks.
struct TextMeasure {
    bool fits = true;
    bool wordCut = false;  // a word wider than the box had to be cut between letters
    int lineCount = 0;
    Vec2 extent{0, 0};
};

class TextEngine {
  public:
    explicit TextEngine(FontSet fonts, int atlasPageSize = 1024);
    ~TextEngine();

    const FontSet& fonts() const { return fonts_; }
    const GlyphAtlas& atlas() const { return atlas_; }

    // Lays `text` out in `box`. `pixelScale` is screen pixels per canvas unit: glyphs are
    // rendered at the size they take on screen.
    TextLayout layout(std::string_view text, const TextStyle& style, Rect box, float pixelScale = 1);
    TextMeasure measure(std::string_view text, int size, const std::string& language, Vec2 box,
                        float lineSpacing = 1);
    // The size best fit picks: the largest from minSize to maxSize that fits, else minSize
    // (a minimum above the maximum wins); fontSize when best fit is off.
    int sizeFor(std::string_view text, const TextStyle& style, Vec2 box);
    // Characters of `text` that no font has.
    std::vector<char32_t> missingGlyphs(std::string_view text, const std::string& language);

    // Cached shapings, and how often a request was served from them.
    std::size_t shapedCount() const { return shaped_.size(); }
    std::uint64_t shapeHits() const { return hits_; }
    std::uint64_t shapeMisses() const { return misses_; }

    struct Shaped;

  private:
    const Shaped& shape(std::string_view text, const std::string& language);

    FontSet fonts_;
    GlyphAtlas atlas_;
    std::unordered_map<std::string, std::unique_ptr<Shaped>> shaped_;
    std::uint64_t hits_ = 0, misses_ = 0;
};

}  // namespace kerbside::text

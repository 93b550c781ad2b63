/*
 * Turns a UTF-8 string into positioned glyph quads in two stages. First shape() decodes the text,
 * picks a font and script for each character, shapes run by run and caches the result in ems. Then
 * breakLines() and measureShaped() work on that result for a given box and size, which is how
 * sizeFor() can try many sizes on one shaping. layout() joins both stages and fetches bitmaps from
 * the atlas. A reference returned by shape() lasts only until a later miss empties the cache, so
 * it must not be held across another shape() call.
 */
#include "engine/text/text_engine.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

#include "engine/text/line_break.h"
#include "engine/ui/utf8.h"

namespace kerbside::text {

namespace {

// Rounding in the metrics must not cost a character or a line that fits exactly.
constexpr double kSlack = 1e-6;
// Shapings kept before the cache starts again: far above the few hundred texts of a scene.
constexpr std::size_t kShapeCacheLimit = 8192;
// Glyphs are rendered at most this many pixels high and scaled up beyond it.
constexpr int kMaxPixelSize = 256;

// Positions are divided by the font's units per em, so multiplying them by a size gives canvas
// units.
struct ShapedGlyph {
    const Font* font = nullptr;
    unsigned id = 0;
    std::uint32_t cluster = 0;                     // the character it belongs to
    double advance = 0, xOffset = 0, yOffset = 0;  // ems
};

// These characters need no glyph: they accept the first font in the chain and are never reported
// as missing.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x200B || c == 0xFEFF;
}

// Position 0 limits rfind to a match at the very start, so "zh-Hans" matches "zh" and an empty
// language matches neither code.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

// `chars`, `advance` and `breaks` have the same length and share one index, which is also what a
// glyph's `cluster` refers to.
struct TextEngine::Shaped {
    std::vector<char32_t> chars;
    std::vector<double> advance;  // per character, ems
    std::vector<Break> breaks;
    std::vector<ShapedGlyph> glyphs;  // run by run; inside a run in visual order
    std::vector<char32_t> missing;
    FontMetrics metrics;  // the tallest of the fonts used
};

namespace {

// The font each character is drawn with and the script it is shaped as.
struct Choice {
    // Stays null when none of the roles tried has a font; such a character is not shaped and keeps
    // a zero advance.
    const Font* font = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
    bool missing = false;
};

bool isKana(hb_script_t s) {
    return s == HB_SCRIPT_HIRAGANA || s == HB_SCRIPT_KATAKANA;
}

// Inherited covers combining marks, which have to stay in the run of the letter they sit on.
bool neutral(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Resolves scripts in two passes, then walks a chain of font roles for each character. In "(あ)"
// the forward pass gives ")" the kana's script and the backward pass gives it to "(", so the three
// characters can share one run.
std::vector<Choice> chooseFonts(const std::vector<char32_t>& chars, const std::string& language,
                                const FontSet& fonts) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(chars.size());
    bool hasKana = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        scripts[i] = hb_unicode_script(unicode, chars[i]);
        hasKana = hasKana || isKana(scripts[i]);
    }
    // Spaces, digits and punctuation take the script around them: the one before, or at
    // the start of the text the first one after.
    hb_script_t last = HB_SCRIPT_COMMON;
    for (auto& s : scripts) {
        if (neutral(s))
            s = last;
        else
            last = s;
    }
    // Only neutral characters at the start are still unresolved here. Text with no script at all,
    // such as "123", ends up Latin.
    hb_script_t next = HB_SCRIPT_LATIN;
    for (std::size_t i = scripts.size(); i-- > 0;) {
        if (neutral(scripts[i]))
            scripts[i] = next;
        else
            next = scripts[i];
    }

    // The language decides first; kana in the text matters only for a language that is neither
    // Japanese nor Chinese, or for an empty one.
    const FontRole cjk = startsWith(language, "ja")   ? FontRole::Japanese
                         : startsWith(language, "zh") ? FontRole::Chinese
                         : hasKana                    ? FontRole::Japanese
                                                      : FontRole::Chinese;
    const FontRole otherCjk = cjk == FontRole::Japanese ? FontRole::Chinese : FontRole::Japanese;
    std::vector<Choice> out(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const hb_script_t s = scripts[i];
        FontRole preferred = FontRole::Latin;
        if (s == HB_SCRIPT_HAN || s == HB_SCRIPT_HANGUL || s == HB_SCRIPT_BOPOMOFO)
            preferred = cjk;
        else if (isKana(s))
            preferred = FontRole::Japanese;
        else if (s == HB_SCRIPT_ARABIC)
            preferred = FontRole::Arabic;
        // A role may appear twice in the chain, which only repeats a lookup. The order matters:
        // the first font that has the character wins.
        const FontRole chain[] = {preferred, FontRole::Latin,  cjk,
                                  otherCjk,  FontRole::Arabic, FontRole::Fallback};
        out[i].script = s;
        for (FontRole role : chain) {
            const Font* f = fonts.font(role);
            if (!f) continue;
            if (!out[i].font) out[i].font = f;  // draws the missing-glyph box if none has it
            if (isControl(chars[i]) || f->hasGlyph(chars[i])) {
                out[i].font = f;
                break;
            }
        }
        // The two cases are no font at all, and a font kept only to draw the box. Control
        // characters count in neither.
        if (!out[i].font) out[i].missing = !isControl(chars[i]);
        if (out[i].font && !isControl(chars[i]) && !out[i].font->hasGlyph(chars[i])) out[i].missing = true;
    }
    return out;
}

// Without a stated language the chosen font decides, so the shaper applies the regional forms that
// go with that font.
hb_language_t shapingLanguage(const std::string& language, const Font* font, const FontSet& fonts) {
    if (!language.empty()) return hb_language_from_string(language.c_str(), -1);
    if (font == fonts.font(FontRole::Japanese)) return hb_language_from_string("ja", -1);
    if (font == fonts.font(FontRole::Chinese)) return hb_language_from_string("zh-Hans", -1);
    return hb_language_get_default();
}

// Appends the glyphs of characters [begin, end) to `out`. The range must not be empty and
// `choice.font` must not be null. The buffer is reused between runs, so its contents and
// properties are set afresh each time.
void shapeRun(const std::vector<char32_t>& chars, std::size_t begin, std::size_t end, const Choice& choice,
              hb_language_t language, hb_buffer_t* buffer, std::vector<ShapedGlyph>& out) {
    hb_buffer_clear_contents(buffer);
    // The whole text is passed with the run as an item inside it: HarfBuzz sees the neighbouring
    // characters as context, and clusters come back as indices into the whole text.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(chars.data()),
                        static_cast<int>(chars.size()), static_cast<unsigned>(begin),
                        static_cast<int>(end - begin));
    hb_buffer_set_script(buffer, choice.script);
    hb_direction_t direction = hb_script_get_horizontal_direction(choice.script);
    hb_buffer_set_direction(buffer, direction == HB_DIRECTION_INVALID ? HB_DIRECTION_LTR : direction);
    hb_buffer_set_language(buffer, language);
    // At this level a combining mark can keep its own cluster instead of being merged into its
    // base, so advances stay attached to single characters as far as possible.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_shape(choice.font->shaper(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    const double em = choice.font->unitsPerEm();
    for (unsigned g = 0; g < count; ++g) {
        // Clusters index the whole text, so they stay inside this run's characters.
        const std::uint32_t cluster = std::clamp<std::uint32_t>(
            info[g].cluster, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - 1));
        out.push_back({choice.font, info[g].codepoint, cluster, pos[g].x_advance / em, pos[g].x_offset / em,
                       pos[g].y_offset / em});
    }
}

// Lines as ranges of characters [first, second), broken greedily over the shaped widths.
struct Lines {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    std::vector<double> widths;  // ems, trailing spaces left out
    bool wordCut = false;
};

// The ranges cover the text without gaps or overlaps, and each holds at least one character, so
// the loop always ends. A '\n' belongs to the line it ends: "a\nb" gives [0, 2) and [2, 3).
Lines breakLines(const TextEngine::Shaped& s, double maxWidth) {
    Lines out;
    const std::size_t n = s.chars.size();
    std::vector<double> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + s.advance[i];
    // visibleEnd[e]: the end of the last character before e that is not a space.
    std::vector<std::size_t> visibleEnd(n + 1, 0);
    for (std::size_t e = 1; e <= n; ++e) {
        const char32_t c = s.chars[e - 1];
        visibleEnd[e] = (isSpace(c) || c == U'\n') ? visibleEnd[e - 1] : e;
    }
    // The max covers a line made only of spaces, whose last visible character lies before `a`; its
    // width is then 0.
    const auto width = [&](std::size_t a, std::size_t e) {
        return prefix[std::max(visibleEnd[e], a)] - prefix[a];
    };
    const double limit = maxWidth + kSlack;

    std::size_t start = 0;
    while (start < n) {
        std::size_t best = 0;
        // Remembers the last break that still fits. With letters 0.5 wide and a limit of 1.5, "aa
        // bb" fits up to 3 (width 1, the space left out), but not up to 5, so the first line is
        // [0, 3).
        for (std::size_t e = start + 1; e <= n; ++e) {
            const bool end = e == n || s.breaks[e] != Break::None;
            if (!end) continue;
            if (width(start, e) > limit) break;
            best = e;
            if (e < n && s.breaks[e] == Break::Mandatory) break;
        }
        // Zero can mean "none found" because any accepted end is at least start + 1.
        if (best == 0) {
            // Nothing up to the first break fits: cut between characters, at least one.
            std::size_t e = start + 1;
            while (e < n && s.breaks[e] != Break::Mandatory && width(start, e + 1) <= limit) ++e;
            best = e;
            // A cut beside an ideograph or kana does not count as cutting a word, even where the
            // line rules would have kept the two characters together.
            const bool cjkCut = isCjk(s.chars[best - 1]) || (best < n && isCjk(s.chars[best]));
            if (best < n && s.breaks[best] == Break::None && !cjkCut) out.wordCut = true;
            if (width(start, best) > limit) out.wordCut = true;  // one character wider than the box
        }
        out.ranges.emplace_back(start, best);
        out.widths.push_back(width(start, best));
        start = best;
    }
    return out;
}

double lineHeight(const FontMetrics& m, float spacing) {
    return (m.ascender - m.descender + m.lineGap) * std::max(0.0, static_cast<double>(spacing));
}

// NaN fails the comparisons with zero, and infinity fails isfinite.
bool validBox(Vec2 box) {
    return box.x > 0 && box.y > 0 && std::isfinite(box.x) && std::isfinite(box.y);
}

// `size` must be above zero, since the box width is divided by it to get ems: 200 units at size 20
// are 10 ems. Empty text is tested first, so it fits even an invalid box.
TextMeasure measureShaped(const TextEngine::Shaped& s, double size, Vec2 box, float spacing) {
    TextMeasure m;
    if (s.chars.empty()) return m;
    if (!validBox(box)) {
        m.fits = false;
        return m;
    }
    const Lines lines = breakLines(s, box.x / size);
    m.wordCut = lines.wordCut;
    m.lineCount = static_cast<int>(lines.ranges.size());
    double widest = 0;
    for (double w : lines.widths) widest = std::max(widest, w);
    m.extent = {static_cast<float>(widest * size),
                static_cast<float>(m.lineCount * lineHeight(s.metrics, spacing) * size)};
    m.fits = !m.wordCut && widest * size <= box.x + kSlack && m.extent.y <= box.y + kSlack;
    return m;
}

}  // namespace

TextEngine::TextEngine(FontSet fonts, int atlasPageSize) : fonts_(std::move(fonts)), atlas_(atlasPageSize) {}

// Defined here because deleting the cached shapings needs the complete Shaped type, which the
// header only declares.
TextEngine::~TextEngine() = default;

const TextEngine::Shaped& TextEngine::shape(std::string_view text, const std::string& language) {
    std::string key = language;
    // The separator keeps language and text apart, so ("e", "nx") and ("en", "x") get different
    // keys.
    key.push_back('\0');
    key.append(text);
    if (auto found = shaped_.find(key); found != shaped_.end()) {
        ++hits_;
        return *found->second;
    }
    ++misses_;
    // Drops every entry at once, which also destroys any Shaped a caller still refers to. Below
    // the limit references stay valid, as each Shaped has its own allocation and a rehash does not
    // move it.
    if (shaped_.size() >= kShapeCacheLimit) shaped_.clear();

    auto s = std::make_unique<Shaped>();
    s->chars = utf8::decode(text);
    // Must come before the breaks and fonts are worked out. In "\r\n" the '\r' then hangs as a
    // trailing space and adds no width.
    for (char32_t& c : s->chars)
        if (c == U'\r') c = U' ';
    s->advance.assign(s->chars.size(), 0);
    s->breaks = lineBreaks(s->chars);
    const std::vector<Choice> choices = chooseFonts(s->chars, language, fonts_);

    bool anyFont = false;
    hb_buffer_t* buffer = hb_buffer_create();
    // Each '\n' forms a step of its own and is never shaped, so it has no glyph and no advance.
    for (std::size_t begin = 0; begin < s->chars.size();) {
        std::size_t end = begin + 1;
        if (s->chars[begin] != U'\n')
            while (end < s->chars.size() && s->chars[end] != U'\n' &&
                   choices[end].font == choices[begin].font && choices[end].script == choices[begin].script)
                ++end;
        if (s->chars[begin] != U'\n' && choices[begin].font)
            shapeRun(s->chars, begin, end, choices[begin],
                     shapingLanguage(language, choices[begin].font, fonts_), buffer, s->glyphs);
        begin = end;
    }
    hb_buffer_destroy(buffer);

    // A ligature puts its whole advance on its first character: for "fi" drawn as one glyph, "f"
    // carries the width and "i" has 0. The clamp in shapeRun keeps the index in range.
    for (const ShapedGlyph& g : s->glyphs) s->advance[g.cluster] += g.advance;
    for (std::size_t i = 0; i < s->chars.size(); ++i) {
        if (choices[i].missing &&
            std::find(s->missing.begin(), s->missing.end(), s->chars[i]) == s->missing.end())
            s->missing.push_back(s->chars[i]);
        if (!choices[i].font) continue;
        const FontMetrics& m = choices[i].font->metrics();
        // The first font found replaces the default metrics, so those never take part in the max
        // and min below.
        if (!anyFont) s->metrics = m;
        anyFont = true;
        s->metrics.ascender = std::max(s->metrics.ascender, m.ascender);
        s->metrics.descender = std::min(s->metrics.descender, m.descender);
        s->metrics.lineGap = std::max(s->metrics.lineGap, m.lineGap);
    }
    // In effect this serves empty text: the font chain includes Latin, so if characters found no
    // font, there is no Latin font either.
    if (!anyFont)
        if (const Font* f = fonts_.font(FontRole::Latin)) s->metrics = f->metrics();
    return *shaped_.emplace(std::move(key), std::move(s)).first->second;
}

// The size is raised to at least 1 because measureShaped divides by it.
TextMeasure TextEngine::measure(std::string_view text, int size, const std::string& language, Vec2 box,
                                float lineSpacing) {
    return measureShaped(shape(text, language), std::max(size, 1), box, lineSpacing);
}

// Shapes once, tries the largest size, then bisects. For 10 to 40 with 27 the largest that fits,
// 40 fails, then 25 fits, 32 and 28 fail, and 26 and 27 fit. The smallest size is returned without
// being tested when nothing larger fits.
int TextEngine::sizeFor(std::string_view text, const TextStyle& style, Vec2 box) {
    if (!style.bestFit) return std::max(style.fontSize, 1);
    const Shaped& s = shape(text, style.language);
    const int low = std::max(style.minSize, 1);
    const int high = std::max(style.maxSize, low);
    if (measureShaped(s, high, box, style.lineSpacing).fits) return high;
    // Fitting only gets harder as the size grows: search for the last size that fits.
    std::int64_t lo = low, hi = high;  // lo is the answer so far, hi never fits
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (measureShaped(s, static_cast<double>(mid), box, style.lineSpacing).fits)
            lo = mid;
        else
            hi = mid;
    }
    return static_cast<int>(lo);
}

std::vector<char32_t> TextEngine::missingGlyphs(std::string_view text, const std::string& language) {
    return shape(text, language).missing;
}

// Empty text returns no quads and fits; an invalid box returns no quads and does not fit. In both
// cases `sizeUsed` and `missing` are already filled in.
TextLayout TextEngine::layout(std::string_view text, const TextStyle& style, Rect box, float pixelScale) {
    TextLayout out;
    out.sizeUsed = sizeFor(text, style, box.size());
    const Shaped& s = shape(text, style.language);
    out.missing = s.missing;
    if (s.chars.empty()) return out;
    const double size = out.sizeUsed;
    const TextMeasure m = measureShaped(s, size, box.size(), style.lineSpacing);
    out.fits = m.fits;
    if (!validBox(box.size())) return out;

    // Uses the same width as measureShaped, so the lines match the measured count and extent.
    const Lines lines = breakLines(s, box.width / size);
    out.lineCount = static_cast<int>(lines.ranges.size());
    out.extent = m.extent;
    const double step = lineHeight(s.metrics, style.lineSpacing) * size;
    const double blockHeight = step * out.lineCount;
    // `top` is the upper edge of the block, with y up. For a box from 0 to 100 and two lines of
    // step 24 it is 100, 74 or 48.
    const double top = style.vertical == VAlign::Top      ? box.y + box.height
                       : style.vertical == VAlign::Middle ? box.y + (box.height + blockHeight) / 2
                                                          : box.y + blockHeight;
    // The glyphs' own height sits in the middle of each line's step.
    const double inked = (s.metrics.ascender - s.metrics.descender) * size;
    // With step 24, size 20, ascender 0.9 and descender -0.2 the inked height is 22, so the
    // baseline is 1 + 18 below `top`.
    const double firstBaseline = top - (step - inked) / 2 - s.metrics.ascender * size;

    const double scale = std::isfinite(pixelScale) && pixelScale > 0 ? pixelScale : 1.0;
    // Size 20 at scale 1.5 is rendered at 30 pixels. Size 300 at scale 1 is held to 256 on a 1024
    // page, and `unitsPerPixel` (300 / 256) stretches the bitmap back to the wanted size.
    const int pixelSize = static_cast<int>(std::clamp(
        std::lround(size * scale), 1l, static_cast<long>(std::min(kMaxPixelSize, atlas_.pageSize() / 2))));
    const double unitsPerPixel = size / pixelSize;
    const double page = atlas_.pageSize();
    // Moves a canvas coordinate to the nearest whole screen pixel: at scale 1.5, 10.4 becomes
    // 15.6, rounds to 16 and returns as about 10.67.
    const auto snap = [scale](double v) { return std::round(v * scale) / scale; };

    for (std::size_t l = 0; l < lines.ranges.size(); ++l) {
        const auto [first, last] = lines.ranges[l];
        const double width = lines.widths[l] * size;
        double pen = style.horizontal == HAlign::Left     ? box.x
                     : style.horizontal == HAlign::Center ? box.x + (box.width - width) / 2
                                                          : box.x + box.width - width;
        const double baseline = firstBaseline - step * static_cast<double>(l);
        // Glyphs are picked by cluster, not by a slice of the list, because right-to-left runs
        // store them in visual order.
        for (const ShapedGlyph& g : s.glyphs) {
            if (g.cluster < first || g.cluster >= last) continue;
            const AtlasGlyph& a = atlas_.glyph(g.font->face(), g.id, pixelSize);
            if (a.ok && a.width > 0 && !isSpace(s.chars[g.cluster])) {
                const double x = snap(pen + g.xOffset * size + a.left * unitsPerPixel);
                // The top edge is snapped and the height subtracted from it, since Rect positions
                // start at the bottom.
                const double y1 = snap(baseline + g.yOffset * size + a.top * unitsPerPixel);
                const double w = a.width * unitsPerPixel, h = a.height * unitsPerPixel;
                GlyphQuad q;
                q.position = {static_cast<float>(x), static_cast<float>(y1 - h), static_cast<float>(w),
                              static_cast<float>(h)};
                q.uv = {static_cast<float>(a.x / page), static_cast<float>(a.y / page),
                        static_cast<float>(a.width / page), static_cast<float>(a.height / page)};
                q.page = a.page;
                q.color = style.color;
                out.quads.push_back(q);
            }
            // Advances for spaces and failed bitmaps too, so skipping a quad does not shift the
            // glyphs after it.
            pen += g.advance * size;
        }
    }
    return out;
}

}  // namespace kerbside::text

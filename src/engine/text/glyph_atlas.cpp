/*
 * Draws glyphs with FreeType on first request and packs them into square RGBA pages, remembering
 * each result by face, glyph and pixel size. glyph() looks in the cache and calls render() on a
 * miss; render() gets a bitmap, asks place() for room and copies the coverage into the page's
 * alpha. Packing goes left to right in shelves, and only the last page is filled.
 */
#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <functional>

namespace kerbside::text {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from reaching a neighbour
}

std::size_t GlyphAtlas::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.face);
    h ^= std::hash<unsigned>{}(k.glyph) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= std::hash<int>{}(k.size) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::clamp(pageSize, 16, 8192)) {}

const AtlasGlyph& GlyphAtlas::glyph(FT_FaceRec_* face, unsigned glyphId, int pixelSize) {
    const Key key{face, glyphId, pixelSize};
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    // A failed render is stored too, so a glyph that can't be drawn is not tried again at each
    // use.
    return glyphs_.emplace(key, render(face, glyphId, pixelSize)).first->second;
}

// On a 64-pixel page, 30x20 glyphs take 31x21 with padding: two land at x 0 and 31, and the third,
// which would end at 93, opens a shelf at y 21.
bool GlyphAtlas::place(int w, int h, int& page, int& x, int& y) {
    const int pw = w + kPadding, ph = h + kPadding;
    // Refused before any cursor moves, since a glyph too big for an empty page would fit on no
    // later one either.
    if (pw > pageSize_ || ph > pageSize_) return false;
    if (pages_.empty() || cursorX_ + pw > pageSize_) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
        cursorX_ = 0;
    }
    if (pages_.empty() || shelfY_ + ph > pageSize_) {  // next page
        AtlasPage fresh;
        fresh.texture.width = fresh.texture.height = pageSize_;
        // White everywhere, clear alpha: only the glyphs' coverage shows.
        fresh.texture.rgba.assign(static_cast<std::size_t>(pageSize_) * pageSize_ * 4, 255);
        for (std::size_t i = 3; i < fresh.texture.rgba.size(); i += 4) fresh.texture.rgba[i] = 0;
        pages_.push_back(std::move(fresh));
        shelfY_ = shelfHeight_ = cursorX_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = cursorX_;
    y = shelfY_;
    cursorX_ += pw;
    shelfHeight_ = std::max(shelfHeight_, ph);
    return true;
}

AtlasGlyph GlyphAtlas::render(FT_FaceRec_* face, unsigned glyphId, int pixelSize) {
    AtlasGlyph out;
    if (!face || pixelSize < 1) return out;
    // The size is state of the face, shared by all its glyphs, so it is set again before each
    // load.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
    // Light hinting snaps outlines vertically only, so the shaped advances still hold.
    if (FT_Load_Glyph(face, glyphId, FT_LOAD_TARGET_LIGHT) != 0) return out;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // A blank glyph such as a space is a success that takes no room in the atlas.
    if (out.width == 0 || out.height == 0) {
        out.width = out.height = 0;
        out.ok = true;
        return out;
    }
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !place(out.width, out.height, out.page, out.x, out.y))
        return out;
    art::TextureData& tex = pages_[static_cast<std::size_t>(out.page)].texture;
    for (int row = 0; row < out.height; ++row) {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < out.width; ++col) {
            // The + 3 picks the alpha byte: on a 512-pixel page, x 3 and y 2 give (2 * 512 + 3) *
            // 4 + 3 = 4111.
            const std::size_t at =
                (static_cast<std::size_t>(out.y + row) * pageSize_ + (out.x + col)) * 4 + 3;
            tex.rgba[at] = src[col];
        }
    }
    // Raised once for each glyph drawn, so a changed page can be told from one already seen.
    ++pages_[static_cast<std::size_t>(out.page)].version;
    out.ok = true;
    return out;
}

}  // namespace kerbside::text

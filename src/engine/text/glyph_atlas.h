#pragma once
// Rasterised glyphs packed into texture pages the renderer uploads like any other
// texture: RGBA8, white, with the glyph's coverage in alpha, so a quad's colour tints
// it. Glyphs go onto shelves left to right; when a page is full a new page is opened,
// so what is already packed never moves and the UVs of earlier layouts stay valid.
// Each page counts its changes (`version`) so the renderer re-uploads only those that
// changed since it last looked.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/art/mesh_data.h"

struct FT_FaceRec_;

namespace kerbside::text {

struct AtlasPage {
    art::TextureData texture;
    std::uint64_t version = 0;
};

// Where one glyph at one pixel size sits. `left` and `top` place the bitmap from the
// pen position in pixels (y up); an empty glyph (a space) has width or height 0.
struct AtlasGlyph {
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
    bool ok = false;  // false when the glyph could not be rendered or is too big for a page
};

class GlyphAtlas {
  public:
    explicit GlyphAtlas(int pageSize = 1024);

    // The glyph `glyphId` of `face` at `pixelSize`, rendered on first use.
    const AtlasGlyph& glyph(FT_FaceRec_* face, unsigned glyphId, int pixelSize);

    int pageSize() const { return pageSize_; }
    const std::vector<AtlasPage>& pages() const { return pages_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

  private:
    struct Key {
        const void* face;
        unsigned glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    AtlasGlyph render(FT_FaceRec_* face, unsigned glyphId, int pixelSize);
    // A free place of w x h pixels (with a pixel of padding), opening a page if needed.
    bool place(int w, int h, int& page, int& x, int& y);

    int pageSize_;
    std::vector<AtlasPage> pages_;
    int shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
};

}  // namespace kerbside::text

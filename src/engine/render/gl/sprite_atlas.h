#pragma once
// SpriteAtlas: the interface's sprites (art/ui_sprites.h) packed into one RGBA picture,
// so that every image of every canvas draws from one texture, uploaded once. Sprites sit
// on shelves, tallest first, each with two pixels of its own edge repeated around it so
// that linear filtering never bleeds a neighbour in; a block of white is kept for flat
// quads, so they draw from the same texture as everything else. No GL: the renderer
// uploads pixels(). Rects are in the atlas's pixels, rows from the top.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/art/ui_sprites.h"
#include "engine/ui/rect.h"

namespace kerbside {

class SpriteAtlas {
  public:
    struct Entry {
        Rect uv;  // in the atlas's pixels, rows from the top
        Vec2 pixels;
        art::SpriteBorder border;
    };

    // What the texels under a rect of the atlas hold, as linear filtering reads them.
    enum class Cover { Clear, Opaque, Mixed };

    explicit SpriteAtlas(const art::UiSpriteSet& sprites);

    // The sprite of that name, or the stand-in with `known` false.
    const Entry& entry(std::string_view name, bool& known) const;
    // A pixel of pure white, for flat quads.
    Vec2 white() const { return white_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }
    // Clear or Opaque when every texel a quad showing `uv` can sample (one texel around
    // it, for the filter) has alpha 0, or 255; Mixed otherwise, and outside the atlas.
    Cover coverage(const Rect& uv) const;
    // True, with the texel, when every texel linear filtering reads for `uv` (as for
    // coverage) is the same: a quad showing it is that one colour. Rects of more than
    // 64 x 64 texels are not looked at and answer false.
    bool uniform(const Rect& uv, std::array<std::uint8_t, 4>& texel) const;

  private:
    const art::UiSpriteSet& sprites_;
    std::vector<Entry> entries_;
    int width_ = 0, height_ = 0;
    Vec2 white_{0, 0};
    std::vector<std::uint8_t> rgba_;
    struct Texels {
        std::size_t x0, y0, x1, y1;
    };
    // The texels a quad of `uv` can sample, one around it; false outside the atlas.
    bool footprint(const Rect& uv, Texels& out) const;

    // Rects already looked at by uniform(), and the answer: the same few sprite parts
    // are asked about every frame. Started again when it grows past a frame's worth.
    struct UniformAnswer {
        Rect uv;
        bool uniform;
        std::array<std::uint8_t, 4> texel;
    };
    mutable std::vector<UniformAnswer> uniformSeen_;

    // Summed-area tables, (width + 1) x (height + 1): texels not fully opaque, not fully clear.
    std::vector<std::uint32_t> notOpaque_, notClear_;
};

}  // namespace kerbside

#pragma once
// SpriteAtlas: the interface's sprites (art/ui_sprites.h) packed into one RGBA picture,
// so that every image of every canvas draws from one texture, uploaded once. Sprites sit
// on shelves, tallest first, each with two pixels of its own edge repeated around it so
// that linear filtering never bleeds a neighbour in; a block of white is kept for flat
// quads, so they draw from the same texture as everything else. No GL: the renderer
// uploads pixels(). Rects are in the atlas's pixels, rows from the top.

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

    explicit SpriteAtlas(const art::UiSpriteSet& sprites);

    // The sprite of that name, or the stand-in with `known` false.
    const Entry& entry(std::string_view name, bool& known) const;
    // A pixel of pure white, for flat quads.
    Vec2 white() const { return white_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }

  private:
    const art::UiSpriteSet& sprites_;
    std::vector<Entry> entries_;
    int width_ = 0, height_ = 0;
    Vec2 white_{0, 0};
    std::vector<std::uint8_t> rgba_;
};

}  // namespace kerbside

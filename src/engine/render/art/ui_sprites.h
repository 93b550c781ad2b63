#pragma once
// The interface's sprites, painted by the game at start like the rest of its art: the
// panels, buttons, bars and fields the windows are built of, the driving controls
// (pedals, steering wheel, arrows), the dashboard's and the menu's small pictures.
//
// Sprites are light grey on transparent so that an Image's colour tints them, as a
// widget's colour tints its sprite in the common engines; the coins keep their own
// colours. A sprite made to stretch (panels, buttons, bars) carries a border in pixels:
// the renderer keeps those margins at their size and stretches only the middle
// (nine-slice), so a wide button keeps round corners. A name the game has no drawing for
// gets the plain rounded panel, so new content shows as a sensible shape at once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/art/mesh_data.h"

namespace kerbside::art {

// Margins of a nine-slice sprite in its own pixels; all 0 for a sprite drawn whole.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct UiSprite {
    std::string name;
    TextureData image;  // rows from the top
    SpriteBorder border;
};

// Every sprite the game paints, painted once when the set is made (a few milliseconds).
class UiSpriteSet {
  public:
    UiSpriteSet();

    // In a fixed order; the first is the stand-in ("ui/panel") for names the set lacks.
    const std::vector<UiSprite>& all() const { return sprites_; }
    // The index of the sprite of that name, or -1.
    int find(std::string_view name) const;

  private:
    std::vector<UiSprite> sprites_;
};

}  // namespace kerbside::art

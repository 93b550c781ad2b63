#pragma once
// Canvas: a small vector painter for the game's textures. Shapes are in pixels with y
// down (row 0 is the top of the texture) and are smoothed at their edges by sampling
// each edge pixel 4 x 4 times, so sign faces stay clean when a phone shows them small.
// Text uses the built-in block letters of glyphs.h.

#include <string_view>
#include <vector>

#include "engine/render/art/mesh_data.h"

namespace kerbside::art {

class Canvas {
  public:
    Canvas(int width, int height, Color fill);
    int width() const { return width_; }
    int height() const { return height_; }

    // Any simple polygon (even-odd rule), either winding.
    void polygon(const std::vector<Vec2>& points, Color c);
    void circle(Vec2 centre, float radius, Color c);
    void ring(Vec2 centre, float inner, float outer, Color c);
    void rect(float x0, float y0, float x1, float y1, Color c);
    // A straight stroke of `width` between two points, square ends.
    void line(Vec2 a, Vec2 b, float width, Color c);
    // Text centred on `centre`, letters `height` pixels tall, narrowed to fit `maxWidth`.
    void text(std::string_view s, Vec2 centre, float height, float maxWidth, Color c);
    // A little even noise over the whole texture: asphalt, grass, concrete.
    void speckle(float amount, unsigned seed);

    TextureData finish() const;

  private:
    template <class Inside>
    void paint(float x0, float y0, float x1, float y1, Color c, Inside inside);
    void blend(int x, int y, float coverage, Color c);

    int width_, height_;
    std::vector<Color> pixels_;
};

// The 5 x 7 letters: digits, A to Z, space, '-', '!', '.', '/'. Row 0 is the top;
// bit 4 of each row is the leftmost column. Letters it lacks read as nullptr.
const unsigned char* glyph(char c);

}  // namespace kerbside::art

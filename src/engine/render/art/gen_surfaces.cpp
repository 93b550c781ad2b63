// Surface textures: a window pane, the parking bay's painted outline, the sky's
// gradient and the speckled ground of asphalt, grass and concrete.

#include "engine/render/art/canvas.h"
#include "engine/render/art/generator.h"

namespace kerbside::art {
namespace {

// A pane with its frame and glazing bars, lighter toward the top where it shows the sky.
TextureData window(const Params& p) {
    // Vec2 holds floats, so a fractional size is cut rather than rounded: 32.7 by 48 makes a
    // canvas 32 wide. The spec's lower limit of 8 applies to both elements.
    const Vec2 size = p.vec2("size");
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Canvas c(w, h, p.color("frame"));
    const Color glass = p.color("glass"), sky = p.color("light");
    // The inset comes from the width alone and is used on both axes, so the frame is equally thick
    // on all four sides: 3.2 for the default 32 by 48.
    const float inset = static_cast<float>(w) * 0.1f;
    const int bands = 8;
    for (int i = 0; i < bands; ++i) {
        // t runs from 0 to 7/8, so the first band is the pure "light" colour and the last stops
        // one step short of "glass". At the default size each band is 41.6 / 8 = 5.2 high.
        const float t = static_cast<float>(i) / bands;
        const Color mix{sky.r + (glass.r - sky.r) * t, sky.g + (glass.g - sky.g) * t,
                        sky.b + (glass.b - sky.b) * t, 1};
        const float y0 = inset + (static_cast<float>(h) - 2 * inset) * t;
        const float y1 = inset + (static_cast<float>(h) - 2 * inset) * (t + 1.0f / bands);
        c.rect(inset, y0, static_cast<float>(w) - inset, y1, mix);
    }
    const Color bar = p.color("frame");
    // The bars go on after the bands, which would otherwise paint over them. Each is two thirds of
    // the inset thick, and the crossbar sits at 0.4 of the height, above the middle.
    c.rect(static_cast<float>(w) / 2 - inset / 3, inset, static_cast<float>(w) / 2 + inset / 3,
           static_cast<float>(h) - inset, bar);
    c.rect(inset, static_cast<float>(h) * 0.4f - inset / 3, static_cast<float>(w) - inset,
           static_cast<float>(h) * 0.4f + inset / 3, bar);
    // A pale diagonal glint.
    c.line({static_cast<float>(w) * 0.2f, static_cast<float>(h) * 0.9f},
           {static_cast<float>(w) * 0.45f, static_cast<float>(h) * 0.5f}, static_cast<float>(w) * 0.05f,
           {1, 1, 1, 0.25f});
    return c.finish();
}

// The bay seen from above: a white outline with a P in the middle on clear ground.
TextureData bay(const Params& p) {
    const int size = p.integer("size");
    // The stripe is 5% of the side, 3.2 for the default 64, so the outline keeps its proportions
    // at other sizes.
    const float s = static_cast<float>(size), line = s * 0.05f;
    Canvas c(size, size, p.color("ground"));
    const Color paint = p.color("paint");
    c.rect(0, 0, s, line, paint);
    c.rect(0, s - line, s, s, paint);
    c.rect(0, 0, line, s, paint);
    c.rect(s - line, 0, s, s, paint);
    c.text("P", {s / 2, s / 2}, s * 0.4f, s * 0.5f, paint);
    return c.finish();
}

TextureData gradient(const Params& p) {
    const Vec2 size = p.vec2("size");
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    Canvas c(w, h, p.color("top"));
    const Color top = p.color("top"), bottom = p.color("bottom");
    for (int y = 0; y < h; ++y) {
        // Dividing by h - 1 puts the exact top colour on the first row and the exact bottom colour
        // on the last: with 64 rows, row 63 gives t = 1. A height of 1 is allowed, and the max
        // then keeps the divisor from being zero.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
        c.rect(0, static_cast<float>(y), static_cast<float>(w), static_cast<float>(y + 1),
               {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                top.b + (bottom.b - top.b) * t, 1});
    }
    return c.finish();
}

TextureData speckled(const Params& p) {
    const int size = p.integer("size");
    Canvas c(size, size, p.color("base"));
    // The seed's declared range starts at 0, so the cast to unsigned keeps its value.
    c.speckle(p.number("amount"), static_cast<unsigned>(p.integer("seed")));
    return c.finish();
}

}  // namespace

// The names in each list must match what the function beside it reads, since Params throws on an
// undeclared name.
void addSurfaceTextureGenerators(std::vector<TextureGenerator>& out) {
    out.push_back({"window",
                   {vec2("size", {32, 48}, 8, 512), color("frame", "#e8e4da"), color("glass", "#2d4a66"),
                    color("light", "#9cc3e0")},
                   window});
    out.push_back(
        {"bay", {integer("size", 64, 16, 512), color("ground", "#3a3a3c"), color("paint", "#ffffff")}, bay});
    out.push_back({"gradient",
                   {vec2("size", {4, 64}, 1, 1024), color("top", "#3f7fd0"), color("bottom", "#cfe3f5")},
                   gradient});
    out.push_back({"speckled",
                   {integer("size", 64, 8, 512), color("base", "#808080"), num("amount", 0.05, 0, 0.5),
                    integer("seed", 1, 0, 1000000)},
                   speckled});
}

}  // namespace kerbside::art

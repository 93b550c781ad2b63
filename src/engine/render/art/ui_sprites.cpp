/*
 * Paints the interface's pictures into memory and keeps them in a named list. The UiSpriteSet
 * constructor walks a table of recipes, calls each one's paint function and stores the resulting
 * TextureData beside its name and nine-slice border; find then looks a name up. A sprite's painter
 * works on a Canvas of its own, lays shapes from back to front, since later ones cover earlier
 * ones, and returns the finished image. Coordinates are pixels with y downwards, mostly given as
 * fractions of the sprite's size so that a picture keeps its proportions when that size changes.
 */
#include "engine/render/art/ui_sprites.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/render/art/canvas.h"

namespace kerbside::art {

namespace {

// The colour of a clear pixel still counts where a linear filter averages neighbours, hence white
// with no alpha rather than black.
constexpr Color kClear{1, 1, 1, 0};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kLight{0.93f, 0.93f, 0.93f, 1};
constexpr Color kShade{0.78f, 0.78f, 0.78f, 1};
constexpr Color kDark{0.45f, 0.45f, 0.45f, 1};
constexpr Color kInk{0.16f, 0.16f, 0.18f, 1};

// Walks the four corners with nine points on each quarter circle; the straight sides are simply
// the edges between one arc's end and the next one's start. r must not exceed half the shorter
// side, or the arc centres pass each other and the outline crosses itself.
std::vector<Vec2> roundedRect(float x0, float y0, float x1, float y1, float r) {
    std::vector<Vec2> points;
    const float pi = std::numbers::pi_v<float>;
    const Vec2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= 8; ++step) {
            // Corner 0 is the top right one and runs from -90 to 0 degrees. Corner 1, step 4 gives
            // -90 + 1.5 * 90 = 45 degrees, the middle of the bottom right arc.
            const float a = -pi / 2 + (static_cast<float>(corner) + static_cast<float>(step) / 8) * pi / 2;
            points.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    return points;
}

// A rounded panel: a light face over a darker rim at the bottom, so it reads as raised.
TextureData raised(int w, int h, float r, float rim) {
    Canvas c(w, h, kClear);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.polygon(roundedRect(0, 0, fw, fh, r), kShade);
    // With a height of 64 and a rim of 5 the white face ends at y = 59, so the shade shows only in
    // the last 5 rows and around the lower corners.
    c.polygon(roundedRect(0, 0, fw, fh - rim, r), kWhite);
    return c.finish();
}

TextureData flatRounded(int w, int h, float r) {
    Canvas c(w, h, kClear);
    c.polygon(roundedRect(0, 0, static_cast<float>(w), static_cast<float>(h), r), kWhite);
    return c.finish();
}

TextureData outlined(int w, int h, float r, float line) {
    Canvas c(w, h, kClear);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.polygon(roundedRect(0, 0, fw, fh, r), kShade);
    // The inner radius is smaller by the line's width, which puts both arcs on the same centre and
    // keeps the outline equally thick round the corners. r must therefore be larger than line.
    c.polygon(roundedRect(line, line, fw - line, fh - line, r - line), kWhite);
    return c.finish();
}

// The selection frame: a ring with a clear middle, laid around the selected widget.
TextureData frame(int size, float r, float line) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    c.polygon(roundedRect(0, 0, s, s, r), kWhite);
    TextureData out = c.finish();
    // Cut the middle out: every pixel inside the inner rounded rect loses its alpha.
    Canvas inner(size, size, Color{0, 0, 0, 0});
    // The mask has the same size as the frame, so one byte index means the same pixel in both
    // images.
    inner.polygon(roundedRect(line, line, s - line, s - line, r - line), kWhite);
    const TextureData mask = inner.finish();
    // Starts at byte 3 and steps by 4 to touch alpha only. A mask of 255 gives 0, a mask of 0
    // leaves the pixel alone, and a partly covered edge pixel of 128 turns 255 into 127, so the
    // inner edge stays smooth.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = static_cast<uint8_t>(out.rgba[i] * (255 - mask.rgba[i]) / 255);
    return out;
}

TextureData pedal(int w, int h, int grooves) {
    Canvas c(w, h, kClear);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.polygon(roundedRect(0, 0, fw, fh, fw * 0.18f), kDark);
    // The face is inset by 4 pixels at the sides and top but 8 at the bottom, which leaves a
    // thicker dark edge below. These insets are fixed pixels and do not scale with the sprite.
    c.polygon(roundedRect(4, 4, fw - 4, fh - 8, fw * 0.15f), kWhite);
    const float top = fh * 0.14f, bottom = fh * 0.86f;
    for (int i = 0; i < grooves; ++i) {
        // Each groove sits in the middle of its equal share of the space between top and bottom.
        // For a height of 160 and 5 grooves the space runs from 22.4 to 137.6, a share is 23.04,
        // and the first groove lies at 33.92.
        const float y = top + (bottom - top) * (static_cast<float>(i) + 0.5f) / static_cast<float>(grooves);
        c.polygon(roundedRect(fw * 0.16f, y - fh * 0.025f, fw * 0.84f, y + fh * 0.025f, fh * 0.02f), kShade);
    }
    return c.finish();
}

TextureData steeringWheel(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    const Vec2 o{s / 2, s / 2};
    c.ring(o, s * 0.39f, s * 0.49f, kWhite);
    c.ring(o, s * 0.41f, s * 0.47f, kLight);
    // The spokes end at 0.42 of the size, past the rim's inner edge at 0.39, so no gap opens
    // between them. The hub is painted after them to cover the place where they meet.
    c.line(o, o + Vec2{-s * 0.42f, -s * 0.04f}, s * 0.09f, kWhite);
    c.line(o, o + Vec2{s * 0.42f, -s * 0.04f}, s * 0.09f, kWhite);
    c.line(o, o + Vec2{0, s * 0.42f}, s * 0.1f, kWhite);
    c.circle(o, s * 0.13f, kShade);
    c.circle(o, s * 0.1f, kWhite);
    // A mark at the top of the rim shows how far the wheel is turned.
    c.rect(o.x - s * 0.02f, s * 0.01f, o.x + s * 0.02f, s * 0.11f, kDark);
    return c.finish();
}

// A round button with an arrowhead pointing left (-1) or right (+1).
TextureData arrowButton(int size, float direction) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    const Vec2 o{s / 2, s / 2};
    c.circle(o, s * 0.48f, kShade);
    c.circle(o, s * 0.45f, kWhite);
    // The sign of direction mirrors the whole arrowhead. At size 128 with -1, d is -25.6: the tip
    // lies at x = 38.4 and the base at x = 84.48.
    const float d = direction * s * 0.2f;
    c.polygon({o + Vec2{d, 0}, o + Vec2{-d * 0.8f, -s * 0.22f}, o + Vec2{-d * 0.8f, s * 0.22f}}, kDark);
    return c.finish();
}

TextureData arrowDown(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    c.rect(s * 0.36f, 0, s * 0.64f, s * 0.5f, kWhite);
    // The head starts at 0.45, a little above the shaft's end at 0.5, so that no seam shows
    // between the two.
    c.polygon({{s * 0.1f, s * 0.45f}, {s * 0.9f, s * 0.45f}, {s * 0.5f, s * 0.98f}}, kWhite);
    return c.finish();
}

TextureData parking(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    c.polygon(roundedRect(0, 0, s, s, s * 0.16f), kWhite);
    c.polygon(roundedRect(s * 0.06f, s * 0.06f, s * 0.94f, s * 0.94f, s * 0.12f),
              Color{0.1f, 0.35f, 0.8f, 1});
    c.text("P", {s / 2, s / 2}, s * 0.6f, s * 0.6f, kWhite);
    return c.finish();
}

TextureData padlock(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    // The shackle is a full ring reaching down to 0.65; the body, painted next from 0.42
    // downwards, hides its lower part and leaves an arch.
    c.ring({s / 2, s * 0.4f}, s * 0.16f, s * 0.25f, kLight);
    c.polygon(roundedRect(s * 0.18f, s * 0.42f, s * 0.82f, s * 0.95f, s * 0.08f), kWhite);
    c.circle({s / 2, s * 0.63f}, s * 0.07f, kDark);
    c.rect(s * 0.47f, s * 0.63f, s * 0.53f, s * 0.8f, kDark);
    return c.finish();
}

TextureData tick(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    c.line({s * 0.12f, s * 0.52f}, {s * 0.4f, s * 0.8f}, s * 0.16f, kWhite);
    // The long stroke starts slightly beyond the end of the short one, so the two thick lines
    // overlap and fill the corner of the tick.
    c.line({s * 0.36f, s * 0.82f}, {s * 0.9f, s * 0.2f}, s * 0.16f, kWhite);
    return c.finish();
}

TextureData coin(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    const Vec2 o{s / 2, s / 2};
    c.circle(o, s * 0.48f, Color{0.75f, 0.52f, 0.08f, 1});
    c.circle(o, s * 0.42f, Color{1.0f, 0.8f, 0.2f, 1});
    c.ring(o, s * 0.3f, s * 0.34f, Color{0.85f, 0.62f, 0.1f, 1});
    return c.finish();
}

TextureData banknote(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    // The note uses only the heights from 0.2 to 0.8; the rest of the square stays clear, which
    // gives it a wide shape without a sprite of another size.
    c.polygon(roundedRect(0, s * 0.2f, s, s * 0.8f, s * 0.06f), Color{0.18f, 0.55f, 0.25f, 1});
    c.polygon(roundedRect(s * 0.06f, s * 0.26f, s * 0.94f, s * 0.74f, s * 0.04f),
              Color{0.45f, 0.8f, 0.45f, 1});
    c.circle({s / 2, s / 2}, s * 0.15f, Color{0.18f, 0.55f, 0.25f, 1});
    return c.finish();
}

TextureData powerButton(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    const Vec2 o{s / 2, s / 2};
    c.circle(o, s * 0.48f, kShade);
    c.circle(o, s * 0.44f, kWhite);
    c.ring(o, s * 0.19f, s * 0.26f, kInk);
    // Order matters here: this white bar cuts a gap into the top of the ring, and the narrower ink
    // bar then goes into the gap. At size 128 about 7 pixels of white remain on either side of the
    // stroke.
    c.rect(o.x - s * 0.09f, s * 0.14f, o.x + s * 0.09f, o.y, kWhite);
    c.rect(o.x - s * 0.035f, s * 0.16f, o.x + s * 0.035f, o.y + s * 0.02f, kInk);
    return c.finish();
}

TextureData spinner(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    const Vec2 o{s / 2, s / 2};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
        const Vec2 d{std::cos(a), std::sin(a)};
        // The spokes stand 45 degrees apart and grow more opaque clockwise on the screen. Dividing
        // by 7 rather than 8 lets the last one reach full alpha: i = 0 gives 0.3, i = 3 gives 0.6
        // and i = 7 gives 1.
        c.line(o + d * (s * 0.22f), o + d * (s * 0.45f), s * 0.09f,
               Color{1, 1, 1, 0.3f + 0.7f * static_cast<float>(i) / 7});
    }
    return c.finish();
}

// A car seen from the side in `body` colour: the daily reward's cars and the mode cards.
void drawCar(Canvas& c, float x, float y, float w, Color body) {
    // The height follows from the width, so callers choose only the top left corner and w. The car
    // fills that box exactly: the roof is at y, and the wheels, centred at 0.8 h with a radius of
    // 0.2 h, end at y + h.
    const float h = w * 0.42f;
    const Color glass{0.75f, 0.88f, 0.97f, 1}, tyre{0.12f, 0.12f, 0.14f, 1};
    c.polygon(roundedRect(x, y + h * 0.35f, x + w, y + h * 0.8f, h * 0.12f), body);
    // The cabin reaches down to 0.38 h while the body starts at 0.35 h; the overlap joins them
    // into one silhouette.
    c.polygon({{x + w * 0.22f, y + h * 0.38f},
               {x + w * 0.32f, y},
               {x + w * 0.7f, y},
               {x + w * 0.82f, y + h * 0.38f}},
              body);
    // Two panes rather than one: the strip from 0.5 to 0.53 of the width stays in the body colour
    // and reads as the door pillar.
    c.polygon({{x + w * 0.29f, y + h * 0.36f},
               {x + w * 0.36f, y + h * 0.08f},
               {x + w * 0.5f, y + h * 0.08f},
               {x + w * 0.5f, y + h * 0.36f}},
              glass);
    c.polygon({{x + w * 0.53f, y + h * 0.36f},
               {x + w * 0.53f, y + h * 0.08f},
               {x + w * 0.67f, y + h * 0.08f},
               {x + w * 0.76f, y + h * 0.36f}},
              glass);
    for (float cx : {x + w * 0.24f, x + w * 0.78f}) {
        c.circle({cx, y + h * 0.8f}, h * 0.2f, tyre);
        c.circle({cx, y + h * 0.8f}, h * 0.09f, kShade);
    }
}

TextureData carPicture(int size, Color body) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    // At size 128 the car is 112.6 wide and 47.3 high, so starting at y = 41 puts it near the
    // middle of the square.
    drawCar(c, s * 0.06f, s * 0.32f, s * 0.88f, body);
    return c.finish();
}

// Notes or coins, one or a pile.
TextureData moneyPicture(int size, bool gold, int count) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    for (int i = 0; i < count; ++i) {
        // Items fill rows of three from the left, and each further row sits higher, painted over
        // the one below. For i = 4 the column is 4 % 3 - 1 = 0 and the row 4 / 3 = 1, so at size
        // 128 the centre is (64, 58.9). Three rows of coins fit; a fourth would be cut off at the
        // top.
        const float dx = (static_cast<float>(i % 3) - 1) * s * 0.2f,
                    dy = -static_cast<float>(i / 3) * s * 0.16f;
        const Vec2 o{s / 2 + dx, s * 0.62f + dy};
        if (gold) {
            c.circle(o, s * 0.2f, Color{0.75f, 0.52f, 0.08f, 1});
            c.circle(o, s * 0.17f, Color{1.0f, 0.8f, 0.2f, 1});
        } else {
            // A note is 0.6 of the size wide, so those in the outer columns, centred at 0.3 and
            // 0.7, just touch the sprite's edges.
            c.polygon(
                roundedRect(o.x - s * 0.3f, o.y - s * 0.14f, o.x + s * 0.3f, o.y + s * 0.14f, s * 0.03f),
                Color{0.18f, 0.55f, 0.25f, 1});
            c.polygon(
                roundedRect(o.x - s * 0.27f, o.y - s * 0.11f, o.x + s * 0.27f, o.y + s * 0.11f, s * 0.02f),
                Color{0.45f, 0.8f, 0.45f, 1});
            c.circle(o, s * 0.06f, Color{0.18f, 0.55f, 0.25f, 1});
        }
    }
    return c.finish();
}

// A road running to the horizon under a sky: the splash screen and the free drive card.
TextureData roadPicture(int width, int height, bool withCar) {
    // The canvas starts as opaque sky, so this picture has no clear pixels; grass and road then
    // cover everything below the horizon at 0.55 of the height.
    Canvas c(width, height, Color{0.45f, 0.7f, 0.95f, 1});
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.rect(0, h * 0.55f, w, h, Color{0.35f, 0.62f, 0.3f, 1});
    c.polygon({{w * 0.47f, h * 0.55f}, {w * 0.53f, h * 0.55f}, {w * 0.95f, h}, {w * 0.05f, h}},
              Color{0.3f, 0.3f, 0.33f, 1});
    for (int i = 0; i < 5; ++i) {
        // The dashes start at 0.58, 0.67 and so on to 0.94, and the last ends at 0.985, still
        // inside the picture. Their half width grows with the distance below the horizon, from
        // 0.0066 of the width at the first dash's top to about 0.021 at the last one's bottom,
        // which gives the perspective.
        const float t0 = 0.58f + static_cast<float>(i) * 0.09f, t1 = t0 + 0.045f;
        c.polygon({{w * (0.5f - 0.006f - (t0 - 0.55f) * 0.02f), h * t0},
                   {w * (0.5f + 0.006f + (t0 - 0.55f) * 0.02f), h * t0},
                   {w * (0.5f + 0.008f + (t1 - 0.55f) * 0.03f), h * t1},
                   {w * (0.5f - 0.008f - (t1 - 0.55f) * 0.03f), h * t1}},
                  kWhite);
    }
    if (withCar) drawCar(c, w * 0.36f, h * 0.62f, w * 0.28f, Color{0.85f, 0.2f, 0.2f, 1});
    return c.finish();
}

// A learner's plate: a red L on white, for the lessons card.
TextureData learnerPlate(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    c.polygon(roundedRect(s * 0.1f, s * 0.1f, s * 0.9f, s * 0.9f, s * 0.08f), kWhite);
    const Color red{0.85f, 0.1f, 0.1f, 1};
    c.rect(s * 0.32f, s * 0.22f, s * 0.46f, s * 0.78f, red);
    // The foot overlaps the stem and shares its lower edge at 0.78, so the two bars join as one
    // letter.
    c.rect(s * 0.32f, s * 0.64f, s * 0.7f, s * 0.78f, red);
    return c.finish();
}

TextureData twoCars(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    // Each car is 0.6 wide and thus 0.252 high. The first ends at 0.432 and the second starts at
    // 0.5, so they share columns but never cover each other.
    drawCar(c, s * 0.02f, s * 0.18f, s * 0.6f, Color{0.2f, 0.45f, 0.85f, 1});
    drawCar(c, s * 0.38f, s * 0.5f, s * 0.6f, Color{0.9f, 0.55f, 0.15f, 1});
    return c.finish();
}

// The studio's badge: a K in a ring.
TextureData badge(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    const Vec2 o{s / 2, s / 2};
    c.circle(o, s * 0.48f, Color{0.91f, 0.77f, 0.42f, 1});
    // The smaller dark disc leaves a gold ring 0.06 of the size wide, 7.7 pixels at 128.
    c.circle(o, s * 0.42f, Color{0.1f, 0.15f, 0.22f, 1});
    c.text("K", o, s * 0.45f, s * 0.5f, Color{0.91f, 0.77f, 0.42f, 1});
    return c.finish();
}

// A slider's handle: a raised disc.
TextureData knob(int size) {
    Canvas c(size, size, kClear);
    const float s = static_cast<float>(size);
    c.circle({s / 2, s / 2}, s * 0.48f, kDark);
    // The difference of the radii, 0.05 of the size, is the dark edge: 3.2 pixels at 64.
    c.circle({s / 2, s / 2}, s * 0.43f, kWhite);
    return c.finish();
}

// One row of the sprite table. The painting is held as a function so that the table itself costs
// no drawing; the constructor's loop runs it.
struct Recipe {
    const char* name;
    std::function<TextureData()> paint;
    SpriteBorder border;
};

}  // namespace

UiSpriteSet::UiSpriteSet() {
    const Recipe recipes[] = {
        {"ui/panel", [] { return flatRounded(64, 64, 18); }, {20, 20, 20, 20}},
        {"ui/button", [] { return raised(64, 64, 16, 5); }, {20, 20, 20, 20}},
        {"ui/window", [] { return outlined(96, 96, 28, 4); }, {32, 32, 32, 32}},
        {"ui/card", [] { return outlined(64, 64, 14, 3); }, {18, 18, 18, 18}},
        {"ui/field", [] { return outlined(48, 48, 10, 3); }, {14, 14, 14, 14}},
        {"ui/bar", [] { return flatRounded(64, 32, 15); }, {16, 15, 16, 15}},
        {"ui/bar_fill", [] { return flatRounded(64, 32, 15); }, {16, 15, 16, 15}},
        {"ui/slider", [] { return flatRounded(64, 32, 15); }, {16, 15, 16, 15}},
        {"ui/selection", [] { return frame(64, 20, 6); }, {22, 22, 22, 22}},
        {"ui/gas", [] { return pedal(96, 160, 5); }, {}},
        {"ui/brake", [] { return pedal(144, 112, 3); }, {}},
        {"ui/steering", [] { return steeringWheel(224); }, {}},
        {"ui/left", [] { return arrowButton(128, -1); }, {}},
        {"ui/right", [] { return arrowButton(128, 1); }, {}},
        {"ui/arrow_down", [] { return arrowDown(96); }, {}},
        {"ui/parking", [] { return parking(128); }, {}},
        {"ui/lock", [] { return padlock(64); }, {}},
        {"ui/tick", [] { return tick(64); }, {}},
        {"ui/gold", [] { return coin(64); }, {}},
        {"ui/cash", [] { return banknote(64); }, {}},
        {"ui/engine_button", [] { return powerButton(128); }, {}},
        {"ui/loading", [] { return spinner(96); }, {}},
        {"ui/knob", [] { return knob(64); }, {}},
        {"daily/car3",
         [] {
             return carPicture(128, Color{0.2f, 0.45f, 0.85f, 1});
         },
         {}},
        {"daily/car6",
         [] {
             return carPicture(128, Color{0.2f, 0.65f, 0.35f, 1});
         },
         {}},
        {"daily/car12",
         [] {
             return carPicture(128, Color{0.55f, 0.25f, 0.7f, 1});
         },
         {}},
        {"daily/cash", [] { return moneyPicture(128, false, 1); }, {}},
        {"daily/cash_big", [] { return moneyPicture(128, false, 6); }, {}},
        {"daily/gold", [] { return moneyPicture(128, true, 1); }, {}},
        {"daily/gold_big", [] { return moneyPicture(128, true, 6); }, {}},
        {"mode/lessons", [] { return learnerPlate(128); }, {}},
        {"mode/freeDrive", [] { return roadPicture(160, 128, false); }, {}},
        {"mode/multiplayer", [] { return twoCars(128); }, {}},
        {"intro/splash", [] { return roadPicture(320, 180, true); }, {}},
        {"intro/company_logo", [] { return badge(128); }, {}},
    };
    for (const Recipe& r : recipes) sprites_.push_back({r.name, r.paint(), r.border});
}

// Compares names one after another, with case, and returns the first match, so a second recipe of
// the same name would never be found. An index stays valid for the life of the set, since only the
// constructor adds sprites.
int UiSpriteSet::find(std::string_view name) const {
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace kerbside::art

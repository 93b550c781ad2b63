/*
 * Paints filled shapes into an array of float colours and turns it into 8-bit texture data at the
 * end. The shapes come down to `paint`, which takes a bounding box and an inside test, works out
 * how much of a pixel is covered and passes that to `blend`. Later shapes go over earlier ones, so
 * the order of calls matters, and `speckle` alters just what has been painted before it.
 */
#include "engine/render/art/canvas.h"

#include <algorithm>
#include <cmath>

namespace kerbside::art {

// Sizes below 1 become 1, so there is at least one pixel. `pixels_` is sized from `width_` and
// `height_`, which must stay declared before it.
Canvas::Canvas(int width, int height, Color fill)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// Mixes the colour in by coverage times its alpha: white at coverage 0.25 over black gives 0.25.
// Positions off the canvas are dropped.
void Canvas::blend(int x, int y, float coverage, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Color& p =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const float a = std::min(1.0f, coverage) * c.a;
    p.r += (c.r - p.r) * a;
    p.g += (c.g - p.g) * a;
    p.b += (c.b - p.b) * a;
    p.a = p.a + (1 - p.a) * a;
}

// The box must enclose the shape, since nothing outside it is tested; it is clipped to the canvas
// here. `inside` must return a bool, because its results are added up.
template <class Inside>
void Canvas::paint(float x0, float y0, float x1, float y1, Color c, Inside inside) {
    constexpr int kSamples = 4;
    const int px0 = std::max(0, static_cast<int>(std::floor(x0))),
              py0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int px1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1))),
              py1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)));
    for (int y = py0; y <= py1; ++y) {
        for (int x = px0; x <= px1; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            // Most pixels lie wholly inside or outside: when the four corners and the
            // middle agree, that is the answer (every stroke here is wider than a pixel).
            const int quick = inside(fx, fy) + inside(fx + 1, fy) + inside(fx, fy + 1) +
                              inside(fx + 1, fy + 1) + inside(fx + 0.5f, fy + 0.5f);
            if (quick == 0) continue;
            if (quick == 5) {
                blend(x, y, 1, c);
                continue;
            }
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way, so 8 hits of 16 give
            // half coverage.
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(fx + (static_cast<float>(sx) + 0.5f) / kSamples,
                                   fy + (static_cast<float>(sy) + 0.5f) / kSamples);
            blend(x, y, static_cast<float>(hits) / (kSamples * kSamples), c);
        }
    }
}

void Canvas::polygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    paint(lo.x, lo.y, hi.x, hi.y, c, [&](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const Vec2 a = pts[i], b = pts[j];
            // Counts the edges crossed to the right of the point; an odd count means inside. The
            // first test also rules out level edges, so the division is never by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    });
}

void Canvas::circle(Vec2 o, float r, Color c) {
    ring(o, 0, r, c);
}

void Canvas::ring(Vec2 o, float inner, float outer, Color c) {
    paint(o.x - outer, o.y - outer, o.x + outer, o.y + outer, c, [&](float x, float y) {
        const float d2 = (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y);
        return d2 <= outer * outer && d2 >= inner * inner;
    });
}

// The far edges are excluded, so rectangles that touch do not share samples: x from 0 to 10 fills
// pixels 0 to 9 and leaves pixel 10 alone.
void Canvas::rect(float x0, float y0, float x1, float y1, Color c) {
    paint(x0, y0, x1, y1, c, [&](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}

void Canvas::line(Vec2 a, Vec2 b, float width, Color c) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    if (length <= 0) return;
    // Half the width, square to the stroke: from (0, 0) to (10, 0) at width 4 this is (0, 2). The
    // early return above keeps the length from being zero here.
    const Vec2 n = Vec2{-d.y, d.x} / length * (width / 2);
    polygon({a + n, b + n, b - n, a - n}, c);
}

void Canvas::text(std::string_view s, Vec2 centre, float height, float maxWidth, Color c) {
    if (s.empty()) return;
    // Each block grows a little into its neighbours: heavier strokes read better small.
    constexpr float kBold = 0.2f;
    const float count = static_cast<float>(s.size());
    // Five columns a letter and one between letters.
    float cell = height / 7;
    float cellX = cell;
    // Three letters take 3 * 6 - 1 = 17 cells. At height 70 that is 170 pixels; with `maxWidth` 85
    // the cells narrow from 10 to 5 but stay 10 tall.
    const float width = cellX * (count * 6 - 1);
    if (width > maxWidth) cellX = maxWidth / (count * 6 - 1);
    float x = centre.x - cellX * (count * 6 - 1) / 2;
    const float top = centre.y - height / 2;
    for (char ch : s) {
        if (const unsigned char* rows = glyph(ch)) {
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (rows[row] & (0x10 >> col))
                        rect(x + cellX * (static_cast<float>(col) - kBold),
                             top + cell * (static_cast<float>(row) - kBold),
                             x + cellX * (static_cast<float>(col + 1) + kBold),
                             top + cell * (static_cast<float>(row + 1) + kBold), c);
        }
        // A character without a glyph still moves on, leaving a gap.
        x += cellX * 6;
    }
}

void Canvas::speckle(float amount, unsigned seed) {
    unsigned state = seed * 2654435761u + 1u;
    for (Color& p : pixels_) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits, which a float holds exactly, are scaled to between -`amount` and
        // `amount`. The same seed repeats the same pattern, and one value shifts all three
        // channels, leaving alpha alone.
        const float n = (static_cast<float>(state >> 8) / static_cast<float>(1u << 24) - 0.5f) * 2 * amount;
        p.r = std::clamp(p.r + n, 0.0f, 1.0f);
        p.g = std::clamp(p.g + n, 0.0f, 1.0f);
        p.b = std::clamp(p.b + n, 0.0f, 1.0f);
    }
}

TextureData Canvas::finish() const {
    TextureData out;
    out.width = width_;
    out.height = height_;
    out.rgba.reserve(pixels_.size() * 4);
    // Clamping first keeps the result within a byte; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (const Color& p : pixels_) {
        out.rgba.push_back(byte(p.r));
        out.rgba.push_back(byte(p.g));
        out.rgba.push_back(byte(p.b));
        out.rgba.push_back(byte(p.a));
    }
    return out;
}

}  // namespace kerbside::art

// Sign faces: the painted front of a road sign, drawn to fill the sign's own outline
// (sign_shapes.h) so the plate and the picture always agree. A face is layers: an outer
// border, a rim, the ground, then a symbol and / or text in ink, and a slash for the
// signs that forbid what they show.

#include <cmath>

#include "engine/render/art/canvas.h"
#include "engine/render/art/generator.h"
#include "engine/render/art/sign_shapes.h"

namespace kerbside::art {
namespace {

// Maps the sign's own coordinates (y up, [-1, 1] across) to pixels.
struct Frame {
    float size;
    // Sign y runs up and pixel y runs down, so y is flipped here and nowhere else. On a 128-pixel
    // face, (0, 0) lands on (64, 64) and (-1, 1) on (0, 0).
    Vec2 px(Vec2 p) const { return {(p.x + 1) * size / 2, (1 - p.y) * size / 2}; }
    // A length only scales, with no offset or flip: 0.5 on a 128-pixel face is 32 pixels.
    float len(float d) const { return d * size / 2; }
    std::vector<Vec2> px(const std::vector<Vec2>& points) const {
        std::vector<Vec2> out;
        for (const Vec2& p : points) out.push_back(px(p));
        return out;
    }
};

// Paints a filled shape over what is already there, so layers must come largest first; what a
// smaller one leaves uncovered shows as a ring.
void shapeLayer(Canvas& canvas, const Frame& f, const std::string& shape, float r, Color c) {
    if (shape == "circle") {
        canvas.circle(f.px({0, 0}), f.len(r), c);
    } else {
        canvas.polygon(f.px(signOutline(shape, r)), c);
    }
}

// An arrow from `from` to `to` (sign coordinates), with a head at `to`.
template <class View>
void arrow(Canvas& canvas, const View& f, Vec2 from, Vec2 to, float width, Color c) {
    // The two points must differ, since normalising a zero vector gives no direction. n is d
    // turned a quarter circle, for the head's two sides.
    const Vec2 d = glm::normalize(to - from), n{-d.y, d.x};
    const float head = width * 2.2f;
    const Vec2 base = to - d * head;
    // The shaft runs 0.01 into the head so that no seam shows between them.
    canvas.line(f.px(from), f.px(base + d * 0.01f), f.len(width), c);
    canvas.polygon(f.px({to, base + n * head * 0.75f, base - n * head * 0.75f}), c);
}

// Coordinates are multiplied by s, so the drawing scales about its own centre before lift moves
// it. The tests are independent, and a kind that matches none of them, such as "none", draws
// nothing.
void symbol(Canvas& canvas, const Frame& base, const std::string& kind, float s, float lift, Color ink) {
    // The symbol's own frame, moved up or down the face (a triangle's middle is low).
    struct Moved {
        // Refers to the caller's frame without copying it, so it must not outlive this call.
        const Frame& f;
        float dy;
        // The shift is added in sign coordinates, before the flip, so a positive dy moves the
        // symbol up the face.
        Vec2 px(Vec2 p) const { return f.px(p + Vec2{0, dy}); }
        std::vector<Vec2> px(const std::vector<Vec2>& points) const {
            std::vector<Vec2> out;
            for (const Vec2& p : points) out.push_back(px(p));
            return out;
        }
        float len(float d) const { return f.len(d); }
    } f{base, lift};
    const float w = 0.16f * s;
    if (kind == "arrowUp") arrow(canvas, f, {0, -0.6f * s}, {0, 0.65f * s}, w, ink);
    if (kind == "arrowLeft") arrow(canvas, f, {0.6f * s, 0}, {-0.65f * s, 0}, w, ink);
    if (kind == "arrowRight") arrow(canvas, f, {-0.6f * s, 0}, {0.65f * s, 0}, w, ink);
    if (kind == "turnRight" || kind == "turnLeft") {
        // Multiplying each x by side mirrors one drawing into both turns.
        const float side = kind == "turnRight" ? 1.0f : -1.0f;
        canvas.line(f.px({-0.25f * s * side, -0.65f * s}), f.px({-0.25f * s * side, 0.2f * s}), f.len(w),
                    ink);
        // Starts half a stroke beyond the stem's centre line, at its outer edge, so the corner is
        // filled. With s = 1 on a right turn that is x = -0.25 - 0.08 = -0.33.
        arrow(canvas, f, {-0.25f * s * side - w / 2 * side, 0.2f * s}, {0.65f * s * side, 0.2f * s}, w, ink);
    }
    if (kind == "uturn") {
        // Up on the right, over the top, down on the left.
        const float r = 0.3f * s;
        Vec2 last{r, -0.6f * s};
        canvas.line(f.px(last), f.px({r, 0.15f * s}), f.len(w), ink);
        last = {r, 0.15f * s};
        for (int i = 1; i <= 8; ++i) {
            // Eight steps take the angle from 0 to pi, so the arc leaves the right stem at (r,
            // 0.15s) and ends at (-r, 0.15s), where the arrow down begins.
            const float a = 3.14159265f * static_cast<float>(i) / 8;
            const Vec2 next{r * std::cos(a), 0.15f * s + r * std::sin(a)};
            canvas.line(f.px(last), f.px(next), f.len(w), ink);
            // A dot as wide as the stroke rounds each joint, where two straight pieces meeting at
            // an angle would leave a notch.
            canvas.circle(f.px(next), f.len(w / 2), ink);
            last = next;
        }
        arrow(canvas, f, last, {-r, -0.45f * s}, w, ink);
    }
    // The corners are mapped one coordinate at a time. The upper edge, +0.18s, comes first because
    // it has the smaller pixel y: with s = 1, no lift and 128 pixels, y runs from 52.48 to 75.52.
    if (kind == "bar")
        canvas.rect(f.px({-0.7f * s, 0}).x, f.px({0, 0.18f * s}).y, f.px({0.7f * s, 0}).x,
                    f.px({0, -0.18f * s}).y, ink);
    if (kind == "walker") {
        canvas.circle(f.px({0.05f * s, 0.55f * s}), f.len(0.13f * s), ink);
        canvas.line(f.px({0.05f * s, 0.38f * s}), f.px({0, -0.1f * s}), f.len(0.14f * s), ink);
        canvas.line(f.px({0, -0.1f * s}), f.px({-0.3f * s, -0.65f * s}), f.len(0.11f * s), ink);
        canvas.line(f.px({0, -0.1f * s}), f.px({0.3f * s, -0.65f * s}), f.len(0.11f * s), ink);
        canvas.line(f.px({0.03f * s, 0.3f * s}), f.px({-0.32f * s, 0.0f}), f.len(0.09f * s), ink);
        canvas.line(f.px({0.03f * s, 0.3f * s}), f.px({0.35f * s, 0.05f * s}), f.len(0.09f * s), ink);
    }
    if (kind == "car") {
        // The outline bends inward where bonnet and boot meet the cabin, so this needs a polygon
        // fill that copes with concave shapes.
        canvas.polygon(f.px({{-0.7f * s, -0.25f * s},
                             {0.7f * s, -0.25f * s},
                             {0.7f * s, 0.05f * s},
                             {0.35f * s, 0.1f * s},
                             {0.2f * s, 0.4f * s},
                             {-0.35f * s, 0.4f * s},
                             {-0.5f * s, 0.08f * s},
                             {-0.7f * s, 0.05f * s}}),
                       ink);
        canvas.circle(f.px({-0.4f * s, -0.28f * s}), f.len(0.15f * s), ink);
        canvas.circle(f.px({0.4f * s, -0.28f * s}), f.len(0.15f * s), ink);
    }
    if (kind == "roundabout") {
        for (int i = 0; i < 3; ++i) {
            // Arcs start a third of a turn apart (2.0944 radians) but span only 1.5, leaving gaps
            // of about 0.59: the first runs from 0.3 to 1.8, the second starts near 2.39.
            const float a0 = 2.0944f * static_cast<float>(i) + 0.3f, a1 = a0 + 1.5f;
            const float r = 0.48f * s;
            Vec2 last{r * std::cos(a0), r * std::sin(a0)};
            for (int k = 1; k <= 5; ++k) {
                const float a = a0 + (a1 - a0) * static_cast<float>(k) / 5;
                const Vec2 next{r * std::cos(a), r * std::sin(a)};
                // Four plain pieces, then the fifth as an arrow, so the head follows the end of
                // the arc, counterclockwise on the face.
                if (k < 5) {
                    canvas.line(f.px(last), f.px(next), f.len(w * 0.8f), ink);
                } else {
                    arrow(canvas, f, last, next, w * 0.8f, ink);
                }
                last = next;
            }
        }
    }
    if (kind == "works") {  // a worker with a spade, the road works warning
        canvas.circle(f.px({-0.1f * s, 0.35f * s}), f.len(0.12f * s), ink);
        canvas.line(f.px({-0.12f * s, 0.2f * s}), f.px({-0.2f * s, -0.2f * s}), f.len(0.14f * s), ink);
        canvas.line(f.px({-0.2f * s, -0.2f * s}), f.px({-0.4f * s, -0.5f * s}), f.len(0.1f * s), ink);
        canvas.line(f.px({-0.2f * s, -0.2f * s}), f.px({0.0f, -0.5f * s}), f.len(0.1f * s), ink);
        canvas.line(f.px({-0.12f * s, 0.12f * s}), f.px({0.3f * s, -0.15f * s}), f.len(0.08f * s), ink);
        canvas.polygon(f.px({{0.2f * s, -0.5f * s}, {0.55f * s, -0.5f * s}, {0.4f * s, -0.3f * s}}), ink);
    }
}

// The canvas starts in the border colour and each layer covers part of the last. By default the
// rim is drawn at radius 0.97 and the ground at 0.81, leaving a rim 0.16 wide.
TextureData signFace(const Params& p) {
    const int size = p.integer("size");
    const std::string shape = p.text("shape");
    const Frame f{static_cast<float>(size)};
    Canvas canvas(size, size, p.color("border"));
    const float border = p.number("borderWidth"), rim = p.number("rimWidth");
    shapeLayer(canvas, f, shape, 1 - border, p.color("rim"));
    shapeLayer(canvas, f, shape, 1 - border - rim, p.color("ground"));
    // Symbols of a triangle sit low, where the triangle is wide.
    const float inner = 1 - border - rim;
    const Color ink = p.color("ink");
    // Size and offset are both fractions of the inner radius, so the symbol shrinks with the
    // ground when the rim widens. With inner 0.81, a symbolY of -0.2 becomes a lift of -0.162.
    symbol(canvas, f, p.text("symbol"), inner * p.number("symbolSize"), p.number("symbolY") * inner, ink);
    const std::string words = p.text("text");
    if (!words.empty()) {
        const float height = f.len(inner * p.number("textSize"));
        canvas.text(words, f.px({0, p.number("textY") * inner}), height, f.len(inner * 1.5f), ink);
    }
    // Drawn last so that it crosses both symbol and text. Its ends lie 0.72 * 1.414, about 1.02
    // inner radii from the centre, so on a circle they just meet the rim, whose colour they share.
    if (p.flag("slash")) {
        const float r = inner * 0.72f;
        canvas.line(f.px({-r, r}), f.px({r, -r}), f.len(inner * 0.16f), p.color("rim"));
    }
    return canvas.finish();
}

// Sign text must be drawable by the block letters.
std::optional<std::string> drawable(const nlohmann::json& value) {
    // Stops at the first character without a glyph and returns the complaint; an empty result
    // means the text is accepted, as empty text is.
    for (char c : value.get<std::string>())
        if (!glyph(c))
            return std::string("holds '") + c +
                   "', which the sign letters cannot draw (digits, A-Z, space, - ! . /)";
    return std::nullopt;
}

// An ordinary text parameter, empty by default, with the glyph check attached.
ParamSpec signText() {
    ParamSpec spec = text("text", "");
    spec.extra = drawable;
    return spec;
}

}  // namespace

void addSignTextureGenerators(std::vector<TextureGenerator>& out) {
    // The names must match those signFace reads, and each symbol listed needs a branch in
    // symbol(), or, like "none", it leaves the ground bare.
    out.push_back({"signFace",
                   {text("shape", "circle", signShapes()), integer("size", 128, 16, 1024),
                    color("border", "#ffffff"), num("borderWidth", 0.03, 0, 0.5), color("rim", "#c8102e"),
                    num("rimWidth", 0.16, 0, 0.9), color("ground", "#ffffff"), color("ink", "#111111"),
                    text("symbol", "none",
                         {"none", "arrowUp", "arrowLeft", "arrowRight", "turnLeft", "turnRight", "uturn",
                          "bar", "walker", "car", "roundabout", "works"}),
                    num("symbolSize", 1, 0.1, 2), num("symbolY", 0, -1, 1), signText(),
                    num("textSize", 0.5, 0.05, 1.5), num("textY", 0, -1, 1), flag("slash", false)},
                   signFace});
}

}  // namespace kerbside::art

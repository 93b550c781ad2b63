// The interface's pieces into draws: what an opaque piece hides is left out, opaque
// pieces draw without blending and flat ones without the texture, and pieces that
// overlap keep their order whichever draw they end up in.

#include <gtest/gtest.h>

#include "engine/render/art/ui_sprites.h"
#include "engine/render/gl/sprite_atlas.h"
#include "engine/render/gl/ui_batch.h"

namespace kerbside::testing {
namespace {

// Feeds small hand-made lists of pieces to batchInterface and checks the vertices and draws that
// come back. Two helpers build flat and textured pieces, and Batched runs the batching once in its
// constructor, so a test only reads the result: areas by kind of draw, triangle positions or the
// order of draws. A last test asks the sprite atlas which of its texel areas are opaque, clear,
// mixed or of one colour.
UiPiece flat(const Rect& r, std::uint8_t alpha) {
    UiPiece p;
    p.rect = r;
    p.rgba = {10, 20, 30, alpha};
    p.flat = true;
    p.opaque = alpha == 255;
    return p;
}

// Leaves `opaque` at its default even though the colour's alpha is 255; the tests expect such
// pieces in blended draws.
UiPiece textured(const Rect& r, int page = -1) {
    UiPiece p;
    p.rect = r;
    p.uv = {0, 0, 8, 8};
    p.rgba = {255, 255, 255, 255};
    p.page = page;
    return p;
}

struct Batched {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    explicit Batched(const std::vector<UiPiece>& pieces) { batchInterface(pieces, {}, vertices, batches); }
    // The area drawn by the batches of that kind.
    double area(bool flatKind, bool blend) const {
        double sum = 0;
        for (const UiBatch& b : batches)
            if (b.flat == flatKind && b.blend == blend) sum += b.pixels;
        return sum;
    }
};

TEST(UiBatch, WhatAnOpaquePieceHidesIsLeftOut) {
    const Rect screen{0, 0, 100, 100};
    const Batched b({flat(screen, 204),              // a dimmer: cut around the button
                     textured({40, 40, 10, 10}),     // wholly under the button: dropped
                     textured({15, 15, 10, 10}),     // partly under it: drawn whole
                     flat({20, 20, 40, 40}, 255)});  // an opaque button
    // The dimmer loses the button's whole square: 10000 - 1600 = 8400. The sprite at 40..50 lies
    // inside the button's 20..60 and adds nothing, while the one at 15..25 is only partly covered
    // and still counts its full 100, not 75.
    EXPECT_DOUBLE_EQ(b.area(true, true), 100 * 100 - 40 * 40);
    EXPECT_DOUBLE_EQ(b.area(false, true), 10 * 10);
    EXPECT_DOUBLE_EQ(b.area(true, false), 40 * 40);
    // No part of the dimmer lies under the button.
    for (std::size_t v = 0; v + 2 < b.vertices.size(); v += 3) {
        // Alpha 204 marks the dimmer's vertices, since the other pieces here have 255. Each three
        // vertices are one triangle, and its centre is tested with strict comparisons, so
        // triangles that share an edge with the button pass.
        if (b.vertices[v].color[3] != 204) continue;
        const float cx = (b.vertices[v].x + b.vertices[v + 1].x + b.vertices[v + 2].x) / 3;
        const float cy = (b.vertices[v].y + b.vertices[v + 1].y + b.vertices[v + 2].y) / 3;
        EXPECT_FALSE(cx > 20 && cx < 60 && cy > 20 && cy < 60) << cx << ", " << cy;
    }
}

TEST(UiBatch, OverlappingPiecesKeepTheirOrderAndTheRestShareDraws) {
    struct Case {
        const char* what;
        std::vector<UiPiece> pieces;
        std::vector<bool> flatOrder;  // the kind of each draw, in order
    };
    // A piece may join an earlier draw of its kind only if it overlaps nothing drawn in between.
    // The label at 20..25 lies on the button at 10..40 and needs a third draw; the sprite at
    // 60..65 misses the button and goes back to the first. In the last case the third glyph
    // returns to page 0's draw past the page 1 glyph, which it does not touch.
    const Case cases[] = {
        {"a label over an opaque button over a sprite stays over the button",
         {textured({0, 0, 50, 50}), flat({10, 10, 30, 30}, 255), textured({20, 20, 5, 5})},
         {false, true, false}},
        {"a sprite beside the button joins the first sprite's draw",
         {textured({0, 0, 50, 50}), flat({10, 10, 30, 30}, 255), textured({60, 60, 5, 5})},
         {false, true}},
        {"a second window's buttons and labels join the first's draws",
         {flat({0, 0, 10, 10}, 255), textured({2, 2, 5, 5}), flat({50, 0, 10, 10}, 255),
          textured({52, 2, 5, 5})},
         {true, false}},
        {"glyphs of another page draw apart",
         {textured({0, 0, 5, 5}, 0), textured({10, 0, 5, 5}, 1), textured({20, 0, 5, 5}, 0)},
         {false, false}},
    };
    for (const Case& c : cases) {
        const Batched b(c.pieces);
        // Stops here on a wrong count, because the loop below indexes the draws by the expected
        // list.
        ASSERT_EQ(b.batches.size(), c.flatOrder.size()) << c.what;
        for (std::size_t i = 0; i < c.flatOrder.size(); ++i)
            EXPECT_EQ(b.batches[i].flat, c.flatOrder[i]) << c.what;
        // The draws' vertex counts must add up to the whole buffer.
        std::size_t vertices = 0;
        for (const UiBatch& batch : b.batches) vertices += static_cast<std::size_t>(batch.vertexCount);
        EXPECT_EQ(vertices, b.vertices.size()) << c.what;
    }
}

TEST(SpriteAtlasCoverage, TellsOpaqueClearAndMixedTexelsApart) {
    const art::UiSpriteSet sprites;
    const SpriteAtlas atlas(sprites);
    bool known = false;
    const SpriteAtlas::Entry& button = atlas.entry("ui/button", known);
    ASSERT_TRUE(known);
    const Rect middle{button.uv.x + 24, button.uv.y + 24, 16, 16};
    EXPECT_EQ(atlas.coverage(middle), SpriteAtlas::Cover::Opaque) << "a button's face";
    EXPECT_EQ(atlas.coverage({button.uv.x, button.uv.y, 16, 16}), SpriteAtlas::Cover::Mixed)
        << "a rounded corner";
    EXPECT_EQ(atlas.coverage({button.uv.x, button.uv.y, 2, 2}), SpriteAtlas::Cover::Clear)
        << "outside the corner";
    // The white point needs opaque texels on both sides of it, so that a sample taken there stays
    // white.
    EXPECT_EQ(atlas.coverage({atlas.white().x - 1, atlas.white().y - 1, 2, 2}), SpriteAtlas::Cover::Opaque);
    // An area off the atlas reads as Mixed, so it is taken neither for opaque nor for clear.
    EXPECT_EQ(atlas.coverage({-5, 0, 4, 4}), SpriteAtlas::Cover::Mixed) << "outside the atlas";
    const SpriteAtlas::Entry& frame = atlas.entry("ui/selection", known);
    ASSERT_TRUE(known);
    const Rect hole{frame.uv.x + 26, frame.uv.y + 26, 12, 12};
    EXPECT_EQ(atlas.coverage(hole), SpriteAtlas::Cover::Clear) << "the selection frame's empty middle";

    std::array<std::uint8_t, 4> texel{};
    EXPECT_TRUE(atlas.uniform(middle, texel)) << "a button's face is one colour";
    EXPECT_EQ(texel, (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_FALSE(atlas.uniform({button.uv.x + 24, button.uv.y + 52, 8, 8}, texel)) << "its rim is shaded";
    EXPECT_FALSE(atlas.uniform({-5, 0, 4, 4}, texel));
}

}  // namespace
}  // namespace kerbside::testing

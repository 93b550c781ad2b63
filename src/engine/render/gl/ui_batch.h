#pragma once
// The interface's pieces (a sprite's part, a flat quad, a glyph, a fan of triangles) in
// the order the canvases draw them, turned into as few draws as the picture allows and
// as little fill as it needs. llvmpipe, and a phone's GPU, pay for every pixel blended:
//  - what an opaque piece drawn later hides is left out: a piece wholly under one is
//    dropped, and a flat piece (a dimmer, a panel) is cut to the parts left showing;
//  - opaque pieces are drawn without blending, flat pieces without the texture;
//  - a piece joins the last draw of its kind unless it overlaps something drawn after
//    that draw, so pieces that overlap keep their order and the picture stays the same.
// No GL: the renderer uploads the vertices and makes one draw per batch.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/rect.h"

namespace kerbside {

struct UiVertex {
    float x, y;
    std::uint8_t color[4];
    float u = 0, v = 0;  // in the texture's pixels, rows from the top
    friend bool operator==(const UiVertex&, const UiVertex&) = default;
};

struct UiPiece {
    Rect rect;  // screen pixels from the bottom-left; a fan's bounds
    Rect uv;    // texture pixels of the rect's top-left .. bottom-right; a flat piece's colour texel
    std::array<std::uint8_t, 4> rgba{};
    int page = -1;        // the glyph page it is drawn from; -1 none
    bool flat = false;    // one colour, no texture
    bool opaque = false;  // every pixel of its rect fully opaque
    // A fan of triangles (a radial fill, a turned sprite) instead of the rect: vertices
    // [firstShape, firstShape + shapeCount) of the shape list. Never cut, never hides.
    int firstShape = 0, shapeCount = 0;
    friend bool operator==(const UiPiece&, const UiPiece&) = default;
};

struct UiBatch {
    bool flat = false;
    bool blend = true;
    int page = -1;
    int firstVertex = 0, vertexCount = 0;
    double pixels = 0;  // the area its pieces cover (a fan: its bounds), for measuring
};

// One piece's triangles, appended to `out`: a rect as two, a fan as it is.
void pieceVertices(const UiPiece& piece, const std::vector<UiVertex>& shapes, std::vector<UiVertex>& out);

// The pieces as triangles in `vertices`, drawn batch by batch in `batches`' order.
void batchInterface(const std::vector<UiPiece>& pieces, const std::vector<UiVertex>& shapes,
                    std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches);

}  // namespace kerbside

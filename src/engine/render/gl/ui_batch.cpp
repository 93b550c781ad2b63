#include "engine/render/gl/ui_batch.h"

#include <algorithm>

namespace kerbside {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// `r` less `hole`, as up to four rects: the full-width bands below and above the hole,
// then the parts left and right of it.
void subtract(const Rect& r, const Rect& hole, std::vector<Rect>& out) {
    const float x0 = std::max(r.x, hole.x), x1 = std::min(r.x + r.width, hole.x + hole.width);
    const float y0 = std::max(r.y, hole.y), y1 = std::min(r.y + r.height, hole.y + hole.height);
    if (y0 > r.y) out.push_back({r.x, r.y, r.width, y0 - r.y});
    if (r.y + r.height > y1) out.push_back({r.x, y1, r.width, r.y + r.height - y1});
    if (x0 > r.x) out.push_back({r.x, y0, x0 - r.x, y1 - y0});
    if (r.x + r.width > x1) out.push_back({x1, y0, r.x + r.width - x1, y1 - y0});
}

// The pieces left once what later opaque pieces hide is taken out, in drawing order.
std::vector<UiPiece> visiblePieces(const std::vector<UiPiece>& pieces) {
    std::vector<UiPiece> kept;  // last first
    std::vector<Rect> hiders;   // the opaque pieces drawn after the one looked at
    std::vector<Rect> parts, next;
    for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
        if (p->shapeCount > 0) {
            kept.push_back(*p);
            continue;
        }
        if (std::any_of(hiders.begin(), hiders.end(), [&](const Rect& h) { return inside(p->rect, h); }))
            continue;
        if (!p->flat) {
            kept.push_back(*p);
        } else {
            // One colour all over: any part of it is the same piece, so cutting changes no pixel.
            parts.assign(1, p->rect);
            for (const Rect& h : hiders) {
                next.clear();
                for (const Rect& part : parts) {
                    if (overlaps(part, h))
                        subtract(part, h, next);
                    else
                        next.push_back(part);
                }
                parts.swap(next);
            }
            for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
                UiPiece piece = *p;
                piece.rect = *part;
                kept.push_back(piece);
            }
        }
        if (p->opaque) hiders.push_back(p->rect);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

}  // namespace

void pieceVertices(const UiPiece& p, const std::vector<UiVertex>& shapes, std::vector<UiVertex>& out) {
    if (p.shapeCount > 0) {
        const auto first = shapes.begin() + p.firstShape;
        out.insert(out.end(), first, first + p.shapeCount);
        return;
    }
    // Corners from the bottom-left, counter-clockwise; uv rows run from the top.
    const Rect& r = p.rect;
    const float xs[4] = {r.x, r.x + r.width, r.x + r.width, r.x};
    const float ys[4] = {r.y, r.y, r.y + r.height, r.y + r.height};
    const float u0 = p.uv.x, u1 = p.uv.x + p.uv.width;
    const float vTop = p.uv.y, vBottom = p.uv.y + p.uv.height;
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {vBottom, vBottom, vTop, vTop};
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back({xs[i], ys[i], {p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]}, us[i], vs[i]});
}

void batchInterface(const std::vector<UiPiece>& pieces, const std::vector<UiVertex>& shapes,
                    std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches) {
    vertices.clear();
    batches.clear();
    const std::vector<UiPiece> visible = visiblePieces(pieces);
    struct Group {
        UiBatch batch;
        Rect bounds;
        std::vector<int> members;
    };
    std::vector<Group> groups;
    for (int i = 0; i < static_cast<int>(visible.size()); ++i) {
        const UiPiece& p = visible[static_cast<std::size_t>(i)];
        const bool blend = !p.opaque || p.shapeCount > 0;
        Group* home = nullptr;
        // From the last draw back: the first of its kind takes it, unless a draw in
        // between overlaps it and so must stay above it.
        for (auto g = groups.rbegin(); g != groups.rend(); ++g) {
            const UiBatch& b = g->batch;
            if (b.flat == p.flat && b.blend == blend &&
                (p.flat || b.page < 0 || p.page < 0 || b.page == p.page)) {
                home = &*g;
                break;
            }
            if (overlaps(g->bounds, p.rect) && std::any_of(g->members.begin(), g->members.end(), [&](int m) {
                    return overlaps(visible[static_cast<std::size_t>(m)].rect, p.rect);
                }))
                break;
        }
        if (!home) {
            groups.push_back({{p.flat, blend, -1, 0, 0}, p.rect, {}});
            home = &groups.back();
        }
        if (!p.flat && p.page >= 0) home->batch.page = p.page;
        const Rect& b = home->bounds;
        const float x0 = std::min(b.x, p.rect.x), y0 = std::min(b.y, p.rect.y);
        const float x1 = std::max(b.x + b.width, p.rect.x + p.rect.width);
        const float y1 = std::max(b.y + b.height, p.rect.y + p.rect.height);
        home->bounds = {x0, y0, x1 - x0, y1 - y0};
        home->members.push_back(i);
        home->batch.pixels += static_cast<double>(p.rect.width) * static_cast<double>(p.rect.height);
    }
    for (Group& g : groups) {
        g.batch.firstVertex = static_cast<int>(vertices.size());
        for (int m : g.members) pieceVertices(visible[static_cast<std::size_t>(m)], shapes, vertices);
        g.batch.vertexCount = static_cast<int>(vertices.size()) - g.batch.firstVertex;
        batches.push_back(g.batch);
    }
}

}  // namespace kerbside

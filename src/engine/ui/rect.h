#pragma once
// Rect: an axis-aligned rectangle of the UI, origin at its bottom-left corner, y up.

#include "engine/core/math.h"

namespace kerbside {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    // Left and bottom edges inside, right and top edges outside, so that two widgets
    // side by side never both take the same pixel.
    bool contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kerbside

#pragma once
// The layout shorthand for a widget's place: a scene object may give "rect" instead of a
// RectTransform component, as
//   [x0, y0, x1, y1]                                   anchors; the widget fills them
//   {"anchors": [x0, y0, x1, y1], "inset": [l, b, r, t]}  the same, kept in by canvas units
//   {"anchor": [x, y], "size": [w, h], "pos": [x, y], "pivot": [x, y]}  a fixed size at a point
// Anchors are fractions of the parent's rect, so a layout stretches from a wide phone to a
// desktop window. Applied to the finished object tree only, never to template arguments
// that happen to hold a "rect".

#include <string>

#include "expression.h"

namespace kerbside::builder {

// Replaces every "rect" in the tree of `objects` (and their children) by a RectTransform
// component placed first; false with `error` naming the object path of a malformed one.
bool expandRects(Json& objects, std::string& error);

}  // namespace kerbside::builder

#pragma once
// Hit-testing: which widget a pointer at a screen point lands on. Candidates are the
// graphics (Image, Text) that take pointer input: raycastTarget on, active, switched on,
// with a RectTransform on an active canvas. Widgets draw in hierarchy order, so the
// topmost is the last one in that order (a later sibling over an earlier one, a child
// over its parent), and the scene kept across loads draws over the active scene.

#include "engine/core/math.h"

namespace kerbside {

class Runtime;
class SceneObject;

// Null when the point (screen pixels, origin bottom-left, y up) hits nothing.
SceneObject* hitTest(Runtime& runtime, Vec2 screenPoint);

}  // namespace kerbside

#pragma once
// Small helpers that lay out the simulated networks' adverts with the engine's widgets.

#include <string>

#include "engine/core/math.h"

namespace kerbside {

class Button;
class SceneObject;
class Text;

namespace adui {

// Adverts cover the game: above every window of both scenes, the banners below them.
constexpr int kAdvertSortingOrder = 1000;
constexpr int kBannerSortingOrder = 900;

// A child whose rect spans the fractions anchorMin..anchorMax of its parent, drawn with
// the interface sprite `sprite` (ui_sprites.h) tinted by `color`, or flat without one.
SceneObject& panel(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color,
                   const std::string& sprite = "");
Text& label(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
            const std::string& text, int fontSize);
// A button calling `operation` of the component `component` on `target`, `color` its face.
Button& button(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
               const std::string& text, SceneObject& target, const std::string& component,
               const std::string& operation, Color color = Color{0.92f, 0.92f, 0.92f, 1});

}  // namespace adui
}  // namespace kerbside

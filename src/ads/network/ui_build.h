#pragma once
// Small helpers that lay out the simulated networks' adverts with the engine's widgets.

#include <string>

#include "engine/core/math.h"

namespace kerbside {

class Button;
class SceneObject;
class Text;

namespace adui {

// A child whose rect spans the fractions anchorMin..anchorMax of its parent.
SceneObject& panel(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color);
Text& label(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
            const std::string& text, int fontSize);
// A button calling `operation` of the component `component` on `target`.
Button& button(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
               const std::string& text, SceneObject& target, const std::string& component,
               const std::string& operation);

}  // namespace adui
}  // namespace kerbside

/*
 * Builds the adverts' interface from code: each helper makes a scene object under a parent,
 * stretches it over a fraction of that parent and adds its widget. Panels and labels both start
 * from the same bare child, and a button is a panel with a click binding and a label inside.
 */
#include "ads/network/ui_build.h"

#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace kerbside::adui {

namespace {

SceneObject& child(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax) {
    SceneObject& object = parent.scene()->createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // No size is added to the anchors, so the rect is just the anchored fraction: {0, 0} to {1, 1}
    // fills the parent.
    rect.sizeDelta = {0, 0};
    return object;
}

}  // namespace

SceneObject& panel(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Color color,
                   const std::string& sprite) {
    SceneObject& object = child(parent, name, anchorMin, anchorMax);
    auto& image = object.addComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    return object;
}

Text& label(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
            const std::string& text, int fontSize) {
    SceneObject& object = child(parent, name, anchorMin, anchorMax);
    auto& widget = object.addComponent<Text>();
    widget.text = text;
    widget.fontSize = fontSize;
    widget.bestFit = true;
    widget.maxSize = fontSize;
    widget.alignment = TextAlignment::MiddleCenter;
    // A button's label covers its whole face, so a label that took the pointer would stand between
    // the press and the button.
    widget.raycastTarget = false;
    return widget;
}

Button& button(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
               const std::string& text, SceneObject& target, const std::string& component,
               const std::string& operation, Color color) {
    SceneObject& object = panel(parent, name, anchorMin, anchorMax, color, "ui/button");
    auto& widget = object.addComponent<Button>();
    // Bound by handle and by name, not by pointer, so the compiler does not notice a misspelt
    // component or operation.
    widget.onClick.push_back(UiBinding::call(target.handle(), component, operation));
    label(object, "Label", {0, 0}, {1, 1}, text, 28).color = Color{0.1f, 0.1f, 0.1f, 1};
    return widget;
}

}  // namespace kerbside::adui

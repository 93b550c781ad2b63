#pragma once
// EventSystem: the pointer's way into the UI and the currently selected widget. A
// runtime service: runtime.service<EventSystem>(). The selected object is what the game
// reads after a press (a level button's name is its level number); it reads as empty
// once that object is destroyed.
//
// The windowed program feeds it pointer presses and drags in screen pixels (origin
// bottom-left, y up); headless runs and scenario scripts call the same functions.
//
// For the look of the widgets it also holds the objects under held pointers (pressed)
// and under a hovering one (pointed at), which the input path sets, and whether the
// selection should be shown: a selection made by a tap or a click is not framed on
// screen, one made any other way (keys, a gamepad, game code, a script) is.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace kerbside {

class Runtime;
class SceneObject;
class Selectable;

class EventSystem {
  public:
    explicit EventSystem(Runtime& runtime) : runtime_(runtime) {}

    Handle<SceneObject> currentSelectedGameObject() const { return selected_; }
    // Null clears the selection.
    void setSelectedGameObject(SceneObject* object);
    // The selection is framed on screen: it was not made by a pointer.
    bool selectionShown() const { return selected_.get() && !selectedByPointer_; }

    // The newest of the objects held down: several fingers may each hold one.
    Handle<SceneObject> pressedGameObject() const;
    // Only `object` is held (null: none).
    void setPressedGameObject(SceneObject* object);
    // Every object held now, oldest first.
    void setPressedGameObjects(const std::vector<SceneObject*>& objects);
    bool isPressed(const SceneObject& object) const;
    Handle<SceneObject> pointedGameObject() const { return pointed_; }
    void setPointedGameObject(SceneObject* object);

    // A press and release at `screenPoint`. The topmost widget there (hit_test.h) hands
    // the press to the first switched-on Button, Slider or InputField on its object or
    // its parents: a button is pressed, a slider jumps to the point and an input field
    // is selected. Landing on no such widget, or on one that is not interactable,
    // clears the selection, as does a point that hits nothing. The field being edited
    // hears of every click first (TextEntry). Returns the object hit.
    SceneObject* click(Vec2 screenPoint);
    // The pointer moved while held: a selected, interactable slider follows it.
    void drag(Vec2 screenPoint);

  private:
    Runtime& runtime_;
    Handle<SceneObject> selected_;
    std::vector<Handle<SceneObject>> pressed_;
    Handle<SceneObject> pointed_;
    bool selectedByPointer_ = false;
};

}  // namespace kerbside

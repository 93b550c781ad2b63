#pragma once
// Selectable: a widget the player can use and the event system can select (Button,
// Slider, InputField). A widget that is not interactable, or whose object is inactive
// or which is switched off, ignores the player.
//
// Its look follows its state, as buttons do in the common engines: the Image on its
// object is drawn tinted by the colour of the state (normal, highlighted under a
// pointer, pressed while held, selected, disabled), times its own colour. Scene fields
// "normalColor", "highlightedColor", "pressedColor", "selectedColor", "disabledColor".

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect/type_registry.h"

namespace kerbside {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
  public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    // From the event system's pressed, pointed-at and selected objects.
    SelectionState state() const;
    // The tint of the current state.
    Color stateColor() const;

  protected:
    // Makes this widget's object the event system's selected object.
    void select();

    template <class T>
    static void reflectSelectable(TypeBuilder<T>& t) {
        t.field("interactable", &Selectable::interactable);
        t.field("normalColor", &Selectable::normalColor);
        t.field("highlightedColor", &Selectable::highlightedColor);
        t.field("pressedColor", &Selectable::pressedColor);
        t.field("selectedColor", &Selectable::selectedColor);
        t.field("disabledColor", &Selectable::disabledColor);
    }
};

}  // namespace kerbside

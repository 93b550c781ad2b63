#pragma once
// Selectable: a widget the player can use and the event system can select (Button,
// Slider, InputField). A widget that is not interactable, or whose object is inactive
// or which is switched off, ignores the player.

#include "engine/core/component.h"

namespace kerbside {

class Selectable : public Component {
  public:
    bool interactable = true;

    bool isInteractable() const { return interactable && isActiveAndEnabled(); }

  protected:
    // Makes this widget's object the event system's selected object.
    void select();
};

}  // namespace kerbside

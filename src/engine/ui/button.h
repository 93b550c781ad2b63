#pragma once
// Button: runs its onClick bindings when pressed. Scene fields "interactable" and
// "onClick" (an array of bindings, see ui_binding.h); operation "press", so that scenario
// scripts and other bindings press it as the player would.

#include <vector>

#include "engine/core/reflect/type_registry.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_binding.h"

namespace kerbside {

class Button : public Selectable {
  public:
    static constexpr const char* kTypeName = "Button";
    static void reflect(TypeBuilder<Button>& t);

    std::vector<UiBinding> onClick;

    // Not interactable, inactive or switched off: nothing. Otherwise the button's object
    // becomes the selected object (game code reads its name) and the bindings run in order.
    // False when one of its bindings failed (see runBindings); a press it ignores is no failure.
    bool press();

  private:
    // The "press" operation, for bindings and scripts that press a button.
    void pressOperation() { press(); }
};

}  // namespace kerbside

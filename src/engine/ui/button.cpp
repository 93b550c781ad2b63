#include "engine/ui/button.h"

namespace kerbside {

void Button::reflect(TypeBuilder<Button>& t) {
    reflectSelectable(t);
    // A built scene's button must do something when pressed.
    t.field("onClick", &Button::onClick).required();
    t.op("press", &Button::pressOperation);
}

bool Button::press() {
    if (!isInteractable()) return true;
    select();
    return runBindings(*this, "onClick", onClick);
}

}  // namespace kerbside
